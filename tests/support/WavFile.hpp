#pragma once

#include <string>
#include <vector>

// The samples of a PCM or float WAV file, as the audio backend writes it.
// A file still being written may carry no sizes in its header yet: then the
// samples run to the end of the file.
struct WavFile
{
    // False when the file is missing or not a WAV file of a known format.
    bool load(const std::string& path);
    // True when no sample is farther from zero than the threshold, on a
    // scale where full volume is 1.
    bool isSilent(float threshold = 1.0f / 1000) const;
    float durationSeconds() const;

    unsigned int channels = 0;
    unsigned int sampleRate = 0;
    unsigned int bitsPerSample = 0;
    // Interleaved, scaled to -1 to 1.
    std::vector<float> samples;
};
