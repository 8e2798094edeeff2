#include "gameplay/AudioComponent.hpp"

#include "audio/AudioOutput.hpp"
#include "core/Constants.hpp"

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

AudioComponent::AudioComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner))
{
}

void AudioComponent::addTrack(std::shared_ptr<sf::Music> track)
{
    tracks.push_back(std::move(track));
}

void AudioComponent::setVolume(float volume)
{
    float clamped = std::min(std::max(volume, 0.0f), static_cast<float>(maximumVolume));
    for (const auto& track : tracks)
        track->setVolume(clamped);
}

void AudioComponent::setLoop(bool loop)
{
    for (const auto& track : tracks)
        track->setLoop(loop);
}

void AudioComponent::update(float deltaTime)
{
    if (tracks.empty())
        return;

    playTime += deltaTime;
    // A track whose file could not be opened, or a machine without any audio
    // device, stays silent rather than failing on every frame.
    sf::Music& track = *tracks[currentTrack];
    if (AudioOutput::isAvailable() && track.getChannelCount() > 0 && track.getStatus() == sf::SoundSource::Stopped)
        track.play();

    // The first update finds a duration of 0, so it switches to a random
    // track at once; the pick may repeat the track, which then restarts.
    if (playTime >= trackDuration)
    {
        tracks[currentTrack]->stop();
        currentTrack = random.below(static_cast<std::uint32_t>(tracks.size()));
        trackDuration = tracks[currentTrack]->getDuration().asSeconds();
        playTime = 0;
    }
}

bool AudioComponent::isCosmetic() const
{
    return true;
}
