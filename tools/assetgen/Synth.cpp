/*
 * Builds sounds by adding notes, drums, glides and noise into stereo float buffers, then turns the
 * mix into 16-bit samples and an audio file. The add methods work sample by sample and pass their
 * results to mixSample, which also fills separate buffers that feed the reverb. master comes after
 * all of them and works in place on the main buffers, so it is meant to run once per sound. write
 * then encodes the samples and checks the level by decoding the file. Drums and noise draw on one
 * shared random state, so the order of those calls changes how they sound.
 */
#include "assetgen/Synth.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const float twoPi = 6.28318530718f;
// Just below -1 dBFS: what the game mixes on top of a track or an effect
// never clips.
const float peakCeiling = 0.89f * 32768.f;
// Tries at a quieter level before the generator gives up on a file.
const int writeAttempts = 4;

bool encode(const std::string& path, const std::vector<sf::Int16>& samples, unsigned sampleRate)
{
    // The file is closed when this local goes out of scope, so decodedPeak reads a finished file
    // afterwards.
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, sampleRate, 2))
        return false;
    file.write(samples.data(), samples.size());
    return true;
}

// The loudest sample of the file as a player hears it, decoded; -1 when it
// cannot be read.
int decodedPeak(const std::string& path)
{
    sf::InputSoundFile file;
    if (!file.openFromFile(path))
        return -1;
    std::vector<sf::Int16> block(1 << 16);
    int peak = 0;
    // The count covers both channels together, and 0 marks the end of the file.
    while (sf::Uint64 count = file.read(block.data(), block.size()))
    {
        // Samples are widened to int first, as 32768, the size of the lowest sample, does not fit
        // 16 bits.
        for (sf::Uint64 i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(block[i])));
    }
    return peak;
}

float midiToFrequency(float midi)
{
    // Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz. Fractions of a step
    // work too.
    return 440.f * std::pow(2.f, (midi - 69.f) / 12.f);
}

// The polynomial correction that removes most aliasing from a saw or pulse edge.
float polyBlep(float phase, float step)
{
    // Phase runs from 0 to 1 and step is its advance per sample. The result is 0 except within one
    // step of the wrap, where it rises from 0 to 1 just before and from -1 to 0 just after.
    // Subtracted from a saw, it brings both sides of the jump to 0.
    if (phase < step)
    {
        float t = phase / step;
        return t + t - t * t - 1.f;
    }
    if (phase > 1.f - step)
    {
        float t = (phase - 1.f) / step;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// Attack, decay to sustain, hold, then release: always starts and ends at 0.
float envelope(float t, float duration, float attack, float decay, float sustain, float release)
{
    float level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.f - (1.f - sustain) * (t - attack) / decay;
    else
        level = sustain;
    if (t > duration)
    {
        // The release starts from the level reached when the note ended, not from the sustain
        // level. A note of 0.1 s with an attack of 0.2 s is released from 0.5; starting from
        // sustain instead would make a jump and a click.
        float heldLevel = duration < attack ? duration / attack
            : (duration < attack + decay ? 1.f - (1.f - sustain) * (duration - attack) / decay : sustain);
        level = heldLevel * std::max(0.f, 1.f - (t - duration) / release);
    }
    return level;
}
}

// The other buffers take their length from left, so left must be declared ahead of them in the
// class. Setting the lowest bit of the seed keeps the noise state from being 0, a value its shifts
// and xors could never leave.
Synth::Synth(float seconds, std::uint64_t seed)
    : left(static_cast<std::size_t>(seconds * sampleRate), 0.f),
      right(left.size(), 0.f),
      sendLeft(left.size(), 0.f),
      sendRight(left.size(), 0.f),
      noiseState(seed | 1u)
{
}

void Synth::mixSample(std::size_t index, float value, float pan, float reverb)
{
    // Sounds may run past the end of the track; the extra samples are dropped here, so callers
    // need not shorten them.
    if (index >= left.size())
        return;
    // The squares of the two gains add up to 1, so loudness holds steady across the stereo field:
    // the centre gets about 0.71 on each side. Pan must stay within -1 and 1, or a square root
    // turns negative.
    float gainLeft = std::sqrt(0.5f * (1.f - pan));
    float gainRight = std::sqrt(0.5f * (1.f + pan));
    left[index] += value * gainLeft;
    right[index] += value * gainRight;
    // The reverb is fed after panning, so echoes lean to the same side as the sound.
    sendLeft[index] += value * gainLeft * reverb;
    sendRight[index] += value * gainRight * reverb;
}

void Synth::addNote(Instrument instrument, float start, float duration, float midi, float velocity, float pan,
    float reverb)
{
    float frequency = midiToFrequency(midi);
    // The part of a cycle covered by one sample; phases below count in cycles, not radians.
    float step = frequency / sampleRate;
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.08f;
    switch (instrument)
    {
    case Instrument::Lead: attack = 0.01f; decay = 0.25f; sustain = 0.6f; release = 0.12f; break;
    case Instrument::Square: attack = 0.008f; decay = 0.15f; sustain = 0.55f; release = 0.1f; break;
    // Here the decay lasts the whole note, so it is still falling when released.
    case Instrument::Pluck: attack = 0.004f; decay = duration; sustain = 0.25f; release = 0.25f; break;
    case Instrument::Bell: attack = 0.004f; decay = 0.9f; sustain = 0.2f; release = 0.6f; break;
    // The attack takes at most 40% of the note, so a short pad still reaches full level: 0.5 s
    // gives an attack of 0.2 s.
    case Instrument::Pad: attack = std::min(0.6f, duration * 0.4f); decay = 0.5f; sustain = 0.8f; release = 0.7f; break;
    case Instrument::Bass: attack = 0.008f; decay = 0.3f; sustain = 0.75f; release = 0.06f; break;
    }
    std::size_t first = static_cast<std::size_t>(start * sampleRate);
    // The release is added on top of the duration, so a note sounds longer than asked and overlaps
    // the next. Start must not be negative, as it becomes an unsigned index.
    std::size_t count = static_cast<std::size_t>((duration + release) * sampleRate);
    // Different starting phases keep layered oscillators from beginning in step.
    float phase = 0.f, phase2 = 0.25f, phase3 = 0.5f;
    float filter = 0.f, filter2 = 0.f;
    for (std::size_t i = 0; i < count; ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        float amplitude = envelope(t, duration, attack, decay, sustain, release) * velocity;
        float value = 0.f;
        switch (instrument)
        {
        case Instrument::Lead:
        {
            // The vibrato deepens over the first third of a second, so the note begins on pitch.
            float vibrato = 1.f + 0.004f * std::sin(twoPi * 5.2f * t) * std::min(1.f, t * 3.f);
            float s = step * vibrato;
            float saw = 2.f * phase - 1.f - polyBlep(phase, s);
            // The second saw is 0.6% sharp and beats slowly against the first, about 2.6 times a
            // second at 440 Hz.
            float saw2 = 2.f * phase2 - 1.f - polyBlep(phase2, s * 1.006f);
            phase += s;
            if (phase >= 1.f) phase -= 1.f;
            phase2 += s * 1.006f;
            if (phase2 >= 1.f) phase2 -= 1.f;
            // The filter opens at eight times the note's frequency and closes towards twice, so
            // the tone starts bright and mellows. The cap limits the coefficient on high notes.
            float cutoff = std::min(0.45f, (frequency * (2.f + 6.f * std::exp(-t * 6.f))) / sampleRate * twoPi);
            filter += cutoff * ((saw + saw2) * 0.5f - filter);
            filter2 += cutoff * (filter - filter2);
            value = filter2 * 0.8f;
            break;
        }
        case Instrument::Square:
        {
            float width = 0.35f + 0.1f * std::sin(twoPi * 0.7f * t);
            float up = phase < width ? 1.f : -1.f;
            up += polyBlep(phase, step);
            // Moves the falling edge to phase 0, where polyBlep expects a jump: at phase equal to
            // width, shifted wraps to 0. This edge goes down, so its correction is subtracted
            // while the rising one is added.
            float shifted = phase + (1.f - width);
            if (shifted >= 1.f) shifted -= 1.f;
            up -= polyBlep(shifted, step);
            phase += step;
            if (phase >= 1.f) phase -= 1.f;
            float cutoff = std::min(0.5f, frequency * 5.f / sampleRate * twoPi);
            filter += cutoff * (up - filter);
            value = filter * 0.45f;
            break;
        }
        case Instrument::Pluck:
            // The overtones fade faster than the base tone, as on a plucked string.
            value = std::sin(twoPi * phase) * 0.7f + std::sin(twoPi * phase * 2.f) * 0.3f * std::exp(-t * 5.f)
                + std::sin(twoPi * phase * 3.f) * 0.15f * std::exp(-t * 9.f);
            value *= std::exp(-t * 2.5f);
            phase += step;
            // Whole cycles are removed, which leaves the sines and their whole multiples unchanged
            // and stops a growing phase from losing precision.
            if (phase >= 1000.f) phase -= 1000.f;
            break;
        case Instrument::Bell:
        {
            // Fewer sidebands on high notes keep the bell from aliasing.
            float index = 2.2f * std::exp(-t * 3.f) * std::min(1.f, 700.f / frequency);
            // Frequency modulation at 3.5 times the pitch: the uneven ratio gives partials outside
            // the harmonic series, hence the metallic ring. As index decays, the tone turns to a
            // plain sine.
            value = std::sin(twoPi * phase + index * std::sin(twoPi * phase2)) * 0.6f;
            phase += step;
            phase2 += step * 3.5f;
            if (phase >= 1000.f) phase -= 1000.f;
            if (phase2 >= 1000.f) phase2 -= 1000.f;
            break;
        }
        case Instrument::Pad:
        {
            auto triangle = [](float p) { return 4.f * std::fabs(p - 0.5f) - 1.f; };
            value = (triangle(phase) + triangle(phase2) + 0.5f * triangle(phase3)) * 0.22f;
            // Two voices 0.3% below and above the pitch drift against each other, with a third an
            // octave up.
            phase += step * 0.997f;
            phase2 += step * 1.003f;
            phase3 += step * 2.f;
            phase -= std::floor(phase);
            phase2 -= std::floor(phase2);
            phase3 -= std::floor(phase3);
            // Unlike the lead's, this coefficient ignores the pitch; it sways slowly between 0.03
            // and 0.09.
            float cutoff = 0.06f + 0.03f * std::sin(twoPi * 0.15f * t);
            filter += cutoff * (value - filter);
            value = filter * 1.4f;
            break;
        }
        case Instrument::Bass:
        {
            float sine = std::sin(twoPi * phase);
            // Squashing the octave above with tanh adds harmonics that mark the start of the note,
            // then fade to leave the sine.
            float upper = std::tanh(3.f * std::sin(twoPi * phase * 2.f)) * 0.25f * std::exp(-t * 4.f);
            value = (sine + upper) * 0.8f;
            phase += step;
            if (phase >= 1000.f) phase -= 1000.f;
            break;
        }
        }
        mixSample(first + i, value * amplitude, pan, reverb);
    }
}

void Synth::addDrum(Drum drum, float start, float velocity, float pan)
{
    float length = 0.3f;
    switch (drum)
    {
    case Drum::Kick: length = 0.45f; break;
    case Drum::Snare: length = 0.3f; break;
    case Drum::Clap: length = 0.3f; break;
    case Drum::HatClosed: length = 0.07f; break;
    case Drum::HatOpen: length = 0.3f; break;
    case Drum::Shaker: length = 0.1f; break;
    }
    std::size_t first = static_cast<std::size_t>(start * sampleRate);
    std::size_t count = static_cast<std::size_t>(length * sampleRate);
    float phase = 0.f, previousNoise = 0.f, high = 0.f, band = 0.f, sizzle = 0.f;
    for (std::size_t i = 0; i < count; ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        // Every hit fades in over a millisecond and out at its end.
        float edge = std::min(1.f, t / 0.001f) * std::min(1.f, (length - t) / 0.01f);
        // The noise advances on each sample for every kind of drum, even those that don't use it,
        // so a hit moves the shared state on by its length.
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 7;
        noiseState ^= noiseState << 17;
        // The top 24 bits over 2 to the power 23, less 1, give white noise from -1 up to just
        // under 1.
        float white = static_cast<float>(noiseState >> 40) / static_cast<float>(1ull << 23) - 1.f;
        // The difference between neighbouring samples removes the low end; the smoothing after it
        // trims the top, leaving a band.
        high = white - previousNoise;
        previousNoise = white;
        band += 0.25f * (high - band);
        // Hats keep the air of the noise but not its harsh top octave.
        sizzle += 0.55f * (high - sizzle);
        float value = 0.f;
        switch (drum)
        {
        case Drum::Kick:
        {
            // The pitch drops from 168 Hz towards 48 Hz, which gives the thump.
            float frequency = 48.f + 120.f * std::exp(-t * 28.f);
            phase += frequency / sampleRate;
            value = std::sin(twoPi * phase) * std::exp(-t * 7.f) * 1.1f + white * 0.05f * std::exp(-t * 200.f);
            break;
        }
        case Drum::Snare:
            phase += 185.f / sampleRate;
            value = std::sin(twoPi * phase) * 0.5f * std::exp(-t * 22.f) + band * 0.9f * std::exp(-t * 14.f);
            break;
        case Drum::Clap:
        {
            // The remainder restarts the decay every 11 ms, making three quick claps in the first
            // 33 ms. The longer tail enters at 22 ms, under the third.
            float bursts = std::exp(-std::fmod(t, 0.011f) * 300.f) * (t < 0.033f ? 1.f : 0.f);
            value = band * (bursts * 0.8f + 0.6f * std::exp(-t * 12.f) * (t >= 0.022f ? 1.f : 0.f));
            break;
        }
        case Drum::HatClosed: value = sizzle * 0.4f * std::exp(-t * 55.f); break;
        case Drum::HatOpen: value = sizzle * 0.3f * std::exp(-t * 9.f); break;
        // Half a sine wave: the shaker swells to its loudest halfway through, where the hats start
        // loud and fade.
        case Drum::Shaker: value = sizzle * 0.25f * std::sin(3.14159f * t / length); break;
        }
        mixSample(first + i, value * velocity * edge, pan, drum == Drum::Kick ? 0.02f : 0.12f);
    }
}

namespace
{
// Two milliseconds in, five out: no click at either end.
float effectEdge(float t, float duration)
{
    return std::min(1.f, t / 0.002f) * std::min(1.f, std::max(0.f, duration - t) / 0.005f);
}

float glide(float from, float to, float fraction)
{
    // Equal times cover equal musical intervals: halfway from 100 to 400 Hz is 200, not 250. Both
    // frequencies must be above 0.
    return from * std::pow(to / from, fraction);
}
}

void Synth::addGlide(Wave wave, float start, float duration, float fromHz, float toHz, float decay, float velocity,
    float pan, float reverb)
{
    std::size_t first = static_cast<std::size_t>(start * sampleRate);
    std::size_t count = static_cast<std::size_t>(duration * sampleRate);
    float phase = 0.f;
    for (std::size_t i = 0; i < count; ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        // The step is worked out anew for each sample and added to a running phase, so the pitch
        // slides without jumps in the wave.
        float step = glide(fromHz, toHz, t / duration) / sampleRate;
        float value = 0.f;
        switch (wave)
        {
        case Wave::Sine: value = std::sin(twoPi * phase); break;
        case Wave::Square: value = (phase < 0.5f ? 1.f : -1.f) + polyBlep(phase, step)
            - polyBlep(phase < 0.5f ? phase + 0.5f : phase - 0.5f, step); value *= 0.5f; break;
        case Wave::Saw: value = (2.f * phase - 1.f - polyBlep(phase, step)) * 0.6f; break;
        }
        phase += step;
        if (phase >= 1.f)
            phase -= 1.f;
        mixSample(first + i, value * velocity * std::exp(-t * decay) * effectEdge(t, duration), pan, reverb);
    }
}

void Synth::addNoise(float start, float duration, float fromCutoffHz, float toCutoffHz, float decay, float velocity,
    float pan, float reverb)
{
    std::size_t first = static_cast<std::size_t>(start * sampleRate);
    std::size_t count = static_cast<std::size_t>(duration * sampleRate);
    float low = 0.f, lower = 0.f;
    for (std::size_t i = 0; i < count; ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 7;
        noiseState ^= noiseState << 17;
        float white = static_cast<float>(noiseState >> 40) / static_cast<float>(1ull << 23) - 1.f;
        // The same coefficient drives both low-pass stages, so sweeping it opens or closes the
        // noise. The cap holds it below 1 for high cutoffs.
        float cutoff = std::min(0.9f, twoPi * glide(fromCutoffHz, toCutoffHz, t / duration) / sampleRate);
        low += cutoff * (white - low);
        lower += cutoff * (low - lower);
        mixSample(first + i, lower * 1.5f * velocity * std::exp(-t * decay) * effectEdge(t, duration), pan, reverb);
    }
}

namespace
{
// A Schroeder-style reverb: parallel damped combs, then series all-passes.
std::vector<float> reverberate(const std::vector<float>& input, unsigned offset)
{
    // The delays differ so that their echoes spread out instead of piling up on the same samples.
    const unsigned combLengths[4] = {1557, 1617, 1491, 1422};
    const unsigned allPassLengths[2] = {556, 441};
    // The output is as long as the input, so an echo still ringing at the end is cut there.
    std::vector<float> output(input.size(), 0.f);
    for (unsigned length : combLengths)
    {
        std::vector<float> buffer(length + offset, 0.f);
        std::size_t position = 0;
        float damped = 0.f;
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            float delayed = buffer[position];
            // Averaging inside the loop dulls each repeat a little more than the last, as soft
            // walls would.
            damped = delayed * 0.7f + damped * 0.3f;
            // Feedback of 0.8 stays below 1, so the echoes die away.
            buffer[position] = input[i] + damped * 0.8f;
            output[i] += delayed * 0.25f;
            if (++position == buffer.size())
                position = 0;
        }
    }
    // These run one after the other on the combs' sum, each in place, and thicken the echoes.
    for (unsigned length : allPassLengths)
    {
        std::vector<float> buffer(length + offset / 2, 0.f);
        std::size_t position = 0;
        for (std::size_t i = 0; i < output.size(); ++i)
        {
            float delayed = buffer[position];
            float value = output[i];
            buffer[position] = value + delayed * 0.5f;
            output[i] = delayed - value * 0.5f;
            if (++position == buffer.size())
                position = 0;
        }
    }
    return output;
}
}

std::vector<sf::Int16> Synth::master(float fadeIn, float fadeOut, float peak)
{
    std::vector<float> wetLeft = reverberate(sendLeft, 0);
    // The right side gets longer delays, by 23 samples in the combs and 11 in the later stage, so
    // the two tails differ and the reverb sounds wide.
    std::vector<float> wetRight = reverberate(sendRight, 23);
    std::size_t frames = left.size();
    // Starting just above 0 keeps the division below valid for a silent track, which stays silent.
    float loudest = 1e-6f;
    for (std::size_t i = 0; i < frames; ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        float total = static_cast<float>(frames) / sampleRate;
        // Fades use a raised cosine so they start and end without a corner.
        float in = t < fadeIn ? 0.5f - 0.5f * std::cos(3.14159265f * t / fadeIn) : 1.f;
        float remaining = total - t;
        // A fade of length 0 never reaches its division, as the comparison is false first. The
        // same holds for the fade in.
        float out = remaining < fadeOut ? 0.5f - 0.5f * std::cos(3.14159265f * std::max(0.f, remaining) / fadeOut) : 1.f;
        // A gentle saturation glues the mix and tames stray peaks.
        left[i] = std::tanh((left[i] + wetLeft[i] * 0.6f) * 0.9f) * in * out;
        right[i] = std::tanh((right[i] + wetRight[i] * 0.6f) * 0.9f) * in * out;
        // Measured after saturation and fades, so the gain fits what is really output.
        loudest = std::max(loudest, std::max(std::fabs(left[i]), std::fabs(right[i])));
    }
    // Peak is a share of full scale: 0.87 puts the loudest sample at about 28507. It must not
    // exceed 1, or the samples would not fit 16 bits.
    float gain = peak / loudest;
    std::vector<sf::Int16> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
    {
        // Left and right alternate, the layout encode hands on for two channels.
        samples[2 * i] = static_cast<sf::Int16>(std::lround(left[i] * gain * 32767.f));
        samples[2 * i + 1] = static_cast<sf::Int16>(std::lround(right[i] * gain * 32767.f));
    }
    return samples;
}

// The samples are this method's own copy, so turning them down leaves the synth's buffers alone.
bool Synth::write(const std::string& path, std::vector<sf::Int16> samples) const
{
    for (int attempt = 0; attempt < writeAttempts; ++attempt)
    {
        if (!encode(path, samples, sampleRate))
            return false;
        const int peak = decodedPeak(path);
        if (peak < 0)
            return false;
        // The ceiling is about 29163; a decoded peak below it accepts the file.
        if (static_cast<float>(peak) < peakCeiling)
            return true;
        // A lossy codec's ripples lift the sharpest peaks a little above
        // what was mastered: the file is written again that much quieter.
        const float gain = 0.99f * peakCeiling / static_cast<float>(peak);
        // A decoded peak of 30000 gives a gain of about 0.962, aiming 1% under the ceiling. Gains
        // build up, as each attempt scales the samples of the one before.
        for (sf::Int16& sample : samples)
            sample = static_cast<sf::Int16>(std::lround(static_cast<float>(sample) * gain));
    }
    // Every attempt came out too loud. The file from the last one is still on disk, so callers
    // must go by the result.
    return false;
}
