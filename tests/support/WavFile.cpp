/*
 * Reads a whole WAV file into memory and turns its sound data into floats. The loader walks the
 * chunks in file order: the format chunk fills in the header fields, and the first data chunk is
 * decoded by them, which ends the walk. The silence check and the duration work on those stored
 * results, so they need a successful load first.
 */
#include "support/WavFile.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// Sizes that a writer leaves until it closes the file.
constexpr std::uint32_t unfinishedSizes[] = {0, 0xFFFFFFFF};

// Starts at the last byte, the most significant one: the bytes 44 AC (hexadecimal) give 0xAC, then
// 0xAC44, which is 44100. A count above 4 would push the top bytes out of the result.
std::uint32_t readLittleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

float sampleAt(const unsigned char* bytes, std::uint16_t format, unsigned int bits)
{
    if (format == formatFloat)
    {
        float value = 0;
        std::uint32_t raw = readLittleEndian(bytes, 4);
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    // 8-bit samples are unsigned with 128 as the middle, so 0 becomes -1 and 255 becomes about
    // 0.99.
    if (bits == 8)
        return (static_cast<int>(bytes[0]) - 128) / 128.0f;
    int bytesPerSample = static_cast<int>(bits / 8);
    std::uint32_t raw = readLittleEndian(bytes, bytesPerSample);
    // Sign-extend the top byte read.
    std::int64_t value = raw;
    // For 16 bits the sign bit is 32768: a raw 0xC000 is 49152, less 65536 is -16384, and divided
    // by 32768 gives -0.5. The 64-bit type leaves room for the same steps on 32-bit samples.
    std::int64_t signBit = std::int64_t(1) << (bits - 1);
    if (value & signBit)
        value -= signBit * 2;
    return static_cast<float>(static_cast<double>(value) / static_cast<double>(signBit));
}

} // namespace

// Earlier results are dropped first, so after a failure samples is empty, though the header fields
// may already be filled in.
bool WavFile::load(const std::string& path)
{
    *this = WavFile();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;

    std::uint16_t format = 0;
    std::size_t position = 12;
    // A chunk needs its full 8 bytes of name and size, which also keeps body within the file.
    while (position + 8 <= bytes.size())
    {
        const unsigned char* chunk = bytes.data() + position;
        std::uint32_t chunkSize = readLittleEndian(chunk + 4, 4);
        std::size_t body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16 || body + 16 > bytes.size())
                return false;
            format = static_cast<std::uint16_t>(readLittleEndian(bytes.data() + body, 2));
            channels = readLittleEndian(bytes.data() + body + 2, 2);
            sampleRate = readLittleEndian(bytes.data() + body + 4, 4);
            bitsPerSample = readLittleEndian(bytes.data() + body + 14, 2);
            // The extensible header names the real format in its sub-format.
            if (format == formatExtensible && chunkSize >= 26 && body + 26 <= bytes.size())
                format = static_cast<std::uint16_t>(readLittleEndian(bytes.data() + body + 24, 2));
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // A data chunk that comes before any format chunk is refused here, as format is still
            // 0.
            bool knownFormat = (format == formatPcm && (bitsPerSample == 8 || bitsPerSample == 16 ||
                                                        bitsPerSample == 24 || bitsPerSample == 32)) ||
                               (format == formatFloat && bitsPerSample == 32);
            if (!knownFormat || channels == 0)
                return false;
            std::size_t available = bytes.size() - body;
            std::size_t dataSize = chunkSize;
            for (std::uint32_t unfinished : unfinishedSizes)
            {
                if (chunkSize == unfinished)
                    dataSize = available;
            }
            // A file cut short gives the samples it has.
            if (dataSize > available)
                dataSize = available;
            std::size_t sampleBytes = bitsPerSample / 8;
            // An incomplete sample at the end is left out.
            for (std::size_t offset = 0; offset + sampleBytes <= dataSize; offset += sampleBytes)
                samples.push_back(sampleAt(bytes.data() + body + offset, format, bitsPerSample));
            return true;
        }
        // Chunks are padded to an even size.
        position = body + chunkSize + (chunkSize & 1);
    }
    return false;
}

bool WavFile::isSilent(float threshold) const
{
    for (float sample : samples)
    {
        // A NaN is a fault, not silence.
        if (!(std::fabs(sample) <= threshold))
            return false;
    }
    return true;
}

// Samples are interleaved, so 88200 of them in 2 channels are 44100 moments, or one second at
// 44100 Hz. Without a loaded header the result is 0 rather than a division by zero.
float WavFile::durationSeconds() const
{
    if (channels == 0 || sampleRate == 0)
        return 0;
    return static_cast<float>(samples.size() / channels) / static_cast<float>(sampleRate);
}
