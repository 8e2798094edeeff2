/*
 * Effects are mixed on a fixed pool of voices kept in parallel arrays: one index gives a voice,
 * the effect it last got and the number of its start. setBuffer fills the slots that play reads.
 * The first play to pass its opening checks makes the pool, so until then setVolume and stopAll
 * loop over nothing. A volume set earlier still counts, since play works it in when it starts a
 * voice.
 */
#include "audio/SoundManager.hpp"

#include "audio/AudioOutput.hpp"
#include "core/Constants.hpp"
#include "core/Debug.hpp"

#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <utility>

namespace
{

std::size_t indexOf(SoundEffect effect)
{
    return static_cast<std::size_t>(effect);
}
} // namespace

SoundManager::SoundManager()
{
    Debug::log<SoundManager>("Constructed", LogLevel::Info);
}

SoundManager* SoundManager::getInstance()
{
    static SoundManager instance;
    return &instance;
}

void SoundManager::clear()
{
    // An sf::Sound only points at its buffer, so the voices go before the buffers are released.
    voices.clear();
    voiceEffects.clear();
    voiceStarts.clear();
    started = 0;
    buffers = {};
    requested = {};
    volume = 70;
}

void SoundManager::setBuffer(SoundEffect effect, std::shared_ptr<sf::SoundBuffer> buffer)
{
    buffers[indexOf(effect)] = std::move(buffer);
}

float SoundManager::gainOf(SoundEffect effect)
{
    switch (effect)
    {
    case SoundEffect::Shot:
        return 0.5f;
    case SoundEffect::MenuHover:
        return 0.6f;
    default:
        return 1.0f;
    }
}

bool SoundManager::play(SoundEffect effect)
{
    ++requested[indexOf(effect)];
    const auto& buffer = buffers[indexOf(effect)];
    if (!buffer || buffer->getSampleCount() == 0 || volume <= 0 || !AudioOutput::isAvailable())
        return false;

    if (voices.empty())
    {
        voices.resize(voiceCount);
        voiceEffects.resize(voiceCount, SoundEffect::Dash);
        voiceStarts.resize(voiceCount, 0);
    }

    // voiceCount, one past the last index, means that no idle voice has been found.
    std::size_t free = voiceCount;
    unsigned shotsPlaying = 0;
    for (std::size_t i = 0; i < voiceCount; ++i)
    {
        bool playing = voices[i].getStatus() == sf::SoundSource::Playing;
        if (playing && voiceEffects[i] == SoundEffect::Shot)
            ++shotsPlaying;
        if (!playing && free == voiceCount)
            free = i;
    }
    if (effect == SoundEffect::Shot && shotsPlaying >= maximumShots)
        return false;

    // With every voice busy, the one started longest ago gives way.
    std::size_t voice = free;
    if (voice == voiceCount)
        voice = static_cast<std::size_t>(std::min_element(voiceStarts.begin(), voiceStarts.end()) -
                                         voiceStarts.begin());
    voices[voice].stop();
    voices[voice].setBuffer(*buffer);
    // At volume 70 a shot plays at 70 * 0.5 = 35; setVolume repeats this product for voices
    // already started, using voiceEffects.
    voices[voice].setVolume(volume * gainOf(effect));
    voiceEffects[voice] = effect;
    voiceStarts[voice] = ++started;
    voices[voice].play();
    return true;
}

void SoundManager::setVolume(float newVolume)
{
    volume = std::min(std::max(newVolume, 0.0f), static_cast<float>(maximumVolume));
    for (std::size_t i = 0; i < voices.size(); ++i)
        voices[i].setVolume(volume * gainOf(voiceEffects[i]));
}

void SoundManager::stopAll()
{
    for (auto& voice : voices)
        voice.stop();
}
