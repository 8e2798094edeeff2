#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns the text of a tile layer's <data> element into global tile ids, in
// the encodings the editor writes: CSV, and base64 of the ids as 32-bit
// little-endian numbers, plain or compressed with zlib, gzip or zstd.
class TileDataDecoder
{
public:
    // Any run of space, tab, comma, line feed and carriage return splits two
    // ids, so empty fields vanish.
    static void decodeCsv(const char* text, std::size_t size, std::vector<std::uint32_t>& ids);

    // "" (uncompressed), "zlib", "gzip" or "zstd".
    static bool isKnownCompression(const std::string& compression);

    // Appends the ids to `ids`. More than `expectedIds` ids, or data that does
    // not decode, give false and a description such as "has corrupt zlib data".
    static bool decodeBase64(const char* text, std::size_t size, const std::string& compression,
                             std::size_t expectedIds, std::vector<std::uint32_t>& ids, std::string& problem);

private:
    static bool base64ToBytes(const char* text, std::size_t size, std::vector<unsigned char>& bytes);
    static bool inflate(const std::vector<unsigned char>& compressed, bool gzip, std::size_t limit,
                        std::vector<unsigned char>& bytes, std::string& problem);
    static bool decompressZstd(const std::vector<unsigned char>& compressed, std::size_t limit,
                               std::vector<unsigned char>& bytes, std::string& problem);
};
