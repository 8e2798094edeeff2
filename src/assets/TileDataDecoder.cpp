#include "assets/TileDataDecoder.hpp"

#include "assets/TmxMap.hpp"

#include <zlib.h>
#include <zstd.h>

#include <climits>
#include <cstring>
#include <memory>

namespace
{

// Returns 0-63, or -1 for a character outside the base64 alphabet.
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string tooMany(std::size_t expectedIds)
{
    return "has more than " + std::to_string(expectedIds) + " tile ids";
}

// Decompressed data is read in pieces of this size, so that memory grows
// with what the data really holds rather than with what it claims.
constexpr std::size_t pieceSize = 64 * 1024;

} // namespace

void TileDataDecoder::decodeCsv(const char* text, std::size_t size, std::vector<std::uint32_t>& ids)
{
    const char* separators = " \t,\n\r";
    const char* cursor = text;
    const char* end = text + size;
    std::string token;
    while (cursor < end)
    {
        if (std::strchr(separators, *cursor))
        {
            ++cursor;
            continue;
        }
        token.clear();
        while (cursor < end && !std::strchr(separators, *cursor))
            token += *cursor++;
        ids.push_back(parseTmxTileId(token.c_str()));
    }
}

bool TileDataDecoder::isKnownCompression(const std::string& compression)
{
    return compression.empty() || compression == "zlib" || compression == "gzip" || compression == "zstd";
}

bool TileDataDecoder::decodeBase64(const char* text, std::size_t size, const std::string& compression,
                                   std::size_t expectedIds, std::vector<std::uint32_t>& ids, std::string& problem)
{
    std::vector<unsigned char> bytes;
    if (!base64ToBytes(text, size, bytes))
    {
        problem = "has base64 data that is not valid";
        return false;
    }

    // One byte more than the ids need tells that there are too many.
    std::size_t limit = expectedIds <= (SIZE_MAX - 1) / 4 ? expectedIds * 4 + 1 : SIZE_MAX;
    if (compression == "zlib" || compression == "gzip")
    {
        std::vector<unsigned char> compressed;
        compressed.swap(bytes);
        if (!inflate(compressed, compression == "gzip", limit, bytes, problem))
            return false;
    }
    else if (compression == "zstd")
    {
        std::vector<unsigned char> compressed;
        compressed.swap(bytes);
        if (!decompressZstd(compressed, limit, bytes, problem))
            return false;
    }

    if (bytes.size() / 4 > expectedIds)
    {
        problem = tooMany(expectedIds);
        return false;
    }
    if (bytes.size() % 4 != 0)
    {
        problem = "has " + std::to_string(bytes.size()) + " bytes of tile data, which is not a whole number of ids";
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); i += 4)
    {
        ids.push_back(static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                      static_cast<std::uint32_t>(bytes[i + 2]) << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    }
    return true;
}

bool TileDataDecoder::base64ToBytes(const char* text, std::size_t size, std::vector<unsigned char>& bytes)
{
    unsigned buffer = 0;
    int bits = 0;
    std::size_t index = 0;
    for (; index < size && text[index] != '='; ++index)
    {
        if (isSpace(text[index]))
            continue;
        int value = base64Value(text[index]);
        if (value < 0)
            return false;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>(buffer >> bits));
            buffer &= (1u << bits) - 1;
        }
    }
    // A lone character left over holds less than a byte.
    if (bits >= 6)
        return false;
    // Only padding and white space may follow the padding.
    for (; index < size; ++index)
    {
        if (text[index] != '=' && !isSpace(text[index]))
            return false;
    }
    return true;
}

bool TileDataDecoder::inflate(const std::vector<unsigned char>& compressed, bool gzip, std::size_t limit,
                              std::vector<unsigned char>& bytes, std::string& problem)
{
    const std::string name = gzip ? "gzip" : "zlib";
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 is the largest window; 16 more asks for the gzip wrapper.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
    {
        problem = "cannot be decompressed (" + name + " could not start)";
        return false;
    }
    // zlib takes the input through a non-const pointer but does not change it.
    stream.next_in = const_cast<unsigned char*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size() < UINT_MAX ? compressed.size() : UINT_MAX);

    int status = Z_OK;
    unsigned char piece[pieceSize];
    while (status == Z_OK)
    {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        status = ::inflate(&stream, Z_NO_FLUSH);
        bytes.insert(bytes.end(), piece, piece + (sizeof piece - stream.avail_out));
        if (bytes.size() >= limit)
            break;
        // What follows the end of a stream is read as the next stream, the
        // way zstd reads the frames after its first: a second gzip member is
        // more data, anything else is corrupt.
        if (status == Z_STREAM_END && stream.avail_in > 0)
            status = inflateReset(&stream);
        // No progress without more input: the data ends too early.
        else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break;
    }
    inflateEnd(&stream);

    if (bytes.size() >= limit)
        return true;
    if (status != Z_STREAM_END)
    {
        bool cutShort = status == Z_OK || status == Z_BUF_ERROR;
        problem = cutShort ? "has " + name + " data that ends too early" : "has corrupt " + name + " data";
        return false;
    }
    return true;
}

bool TileDataDecoder::decompressZstd(const std::vector<unsigned char>& compressed, std::size_t limit,
                                     std::vector<unsigned char>& bytes, std::string& problem)
{
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
    {
        problem = "cannot be decompressed (zstd could not start)";
        return false;
    }
    ZSTD_inBuffer input = {compressed.data(), compressed.size(), 0};
    unsigned char piece[pieceSize];
    std::size_t result = 1;
    // Zero from the decoder means a frame has ended and nothing is pending.
    while (input.pos < input.size || result != 0)
    {
        ZSTD_outBuffer output = {piece, sizeof piece, 0};
        result = ZSTD_decompressStream(stream.get(), &output, &input);
        if (ZSTD_isError(result))
        {
            problem = "has corrupt zstd data";
            return false;
        }
        bytes.insert(bytes.end(), piece, piece + output.pos);
        if (bytes.size() >= limit)
            return true;
        // All input used and no more output: the frame is cut short.
        if (input.pos == input.size && output.pos == 0 && result != 0)
        {
            problem = "has zstd data that ends too early";
            return false;
        }
    }
    return true;
}
