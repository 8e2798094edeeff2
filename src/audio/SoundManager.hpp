#pragma once

#include <SFML/Audio/Sound.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace sf
{
class SoundBuffer;
}

// The game's sound effects, by what happens.
enum class SoundEffect
{
    Dash,
    Hit,
    Shove,
    Shot,
    MenuHover,
    MenuPress,
    GameStart,
    Results,
    Pause,
    Resume,
    DashReady,
    RoundWon
};

// Plays the sound effects on a small pool of voices at the effects volume,
// apart from the music. An effect without a buffer (its file was missing)
// is silent.
class SoundManager
{
public:
    static constexpr std::size_t effectCount = 12;
    static constexpr std::size_t voiceCount = 16;
    // Twelve spawners firing together must not drown everything else.
    static constexpr unsigned maximumShots = 2;

    static SoundManager* getInstance();

    // Back to a fresh process's state: no buffers, no voices, volume 70.
    void clear();

    void setBuffer(SoundEffect effect, std::shared_ptr<sf::SoundBuffer> buffer);
    // Starts the effect on a free voice (or the oldest one); false when it
    // stays silent: no buffer, no audio device, effects volume 0, or the
    // shots already playing are as many as allowed.
    bool play(SoundEffect effect);
    // Clamped to 0 ... 100; applies to the voices playing as well.
    void setVolume(float newVolume);
    // Stops every voice.
    void stopAll();

    float volume = 70;
    std::array<std::shared_ptr<sf::SoundBuffer>, effectCount> buffers;
    // How often each effect was asked for, heard or not.
    std::array<unsigned, effectCount> requested{};

private:
    SoundManager();

    // The share of the effects volume each effect plays at.
    static float gainOf(SoundEffect effect);

    // Made on the first effect that can be heard: a voice opens the audio device.
    std::vector<sf::Sound> voices;
    std::vector<SoundEffect> voiceEffects;
    // When each voice was last started, counted in effects started.
    std::vector<unsigned long> voiceStarts;
    unsigned long started = 0;
};
