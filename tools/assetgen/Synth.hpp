#pragma once

#include <SFML/Config.hpp>

#include <cstdint>
#include <string>
#include <vector>

// A small offline synthesiser: notes and drum hits are rendered into a stereo
// mix with an envelope on every sound, a reverb send, and a master stage that
// fades in and out and normalises below full scale.
class Synth
{
public:
    enum class Instrument
    {
        Lead,    // band-limited saw through a closing low-pass
        Square,  // hollow pulse lead
        Pluck,   // decaying harmonics, harp-like
        Bell,    // two-operator FM
        Pad,     // detuned triangles with a slow swell
        Bass     // sine with a rounded square an octave up
    };

    enum class Drum
    {
        Kick,
        Snare,
        Clap,
        HatClosed,
        HatOpen,
        Shaker
    };

    static const unsigned sampleRate = 44100;

    Synth(float seconds, std::uint64_t seed);

    // `midi` is the MIDI note number (69 = A 440 Hz); pan -1 (left) .. 1 (right);
    // `reverb` is the share sent to the reverb.
    void addNote(Instrument instrument, float start, float duration, float midi, float velocity, float pan,
        float reverb);
    void addDrum(Drum drum, float start, float velocity, float pan);

    // The voices of the sound effects: a tone that glides exponentially from
    // one frequency to another, and a noise burst through a low-pass whose
    // cutoff glides the same way. Both start within two milliseconds and
    // decay at `decay` per second (0 holds the level), ending at zero.
    enum class Wave
    {
        Sine,
        Square,
        Saw
    };
    void addGlide(Wave wave, float start, float duration, float fromHz, float toHz, float decay, float velocity,
        float pan, float reverb);
    void addNoise(float start, float duration, float fromCutoffHz, float toCutoffHz, float decay, float velocity,
        float pan, float reverb);

    // Mixes in the reverb, fades in and out, and scales the peak to `peak` of full scale.
    std::vector<sf::Int16> master(float fadeIn, float fadeOut, float peak);

    // Writes the samples in the format the file's extension names (Ogg
    // Vorbis for ".ogg"); its decoded peak stays below -1 dBFS.
    bool write(const std::string& path, std::vector<sf::Int16> samples) const;

private:
    void mixSample(std::size_t index, float value, float pan, float reverb);

    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> sendLeft;
    std::vector<float> sendRight;
    std::uint64_t noiseState;
};
