/*
 * Encodes values into a reusable byte buffer, appending each at used. Space comes from reserve(),
 * and words are put in little-endian order so that machines of either byte order produce the same
 * bytes. StateReader expects the same sequence of types, as no type marks are written.
 */
#include "objects/StateWriter.hpp"

#include <algorithm>
#include <cstring>

namespace
{
// The state of a world with a full pool of bullets fits in this much at once.
constexpr std::size_t firstSize = 128 * 1024;

std::uint32_t littleEndian(std::uint32_t value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap32(value);
#else
    return value;
#endif
}
} // namespace

StateWriter::StateWriter(std::vector<std::uint8_t>& bytes,
                         const std::unordered_map<const GameObject*, std::uint32_t>& places)
    : bytes(bytes), places(places)
{
}

std::uint8_t* StateWriter::reserve(std::size_t size)
{
    // An empty buffer starts at 131072 bytes and doubles when one more is needed. The resize may
    // move the data, so a returned pointer holds only until the next reserve.
    if (bytes.size() - used < size)
        bytes.resize(std::max({bytes.size() * 2, used + size, firstSize}));
    std::uint8_t* at = bytes.data() + used;
    used += size;
    return at;
}

void StateWriter::put(std::uint32_t value)
{
    value = littleEndian(value);
    std::memcpy(reserve(sizeof value), &value, sizeof value);
}

void StateWriter::write(bool value)
{
    *reserve(1) = value ? 1 : 0;
}

void StateWriter::write(std::int32_t value)
{
    put(static_cast<std::uint32_t>(value));
}

void StateWriter::write(std::uint32_t value)
{
    put(value);
}

void StateWriter::write(std::uint64_t value)
{
    // The low half goes first, which makes the two words equal to one little-endian value of 8
    // bytes, as the reader takes it.
    put(static_cast<std::uint32_t>(value));
    put(static_cast<std::uint32_t>(value >> 32));
}

void StateWriter::write(float value)
{
    std::uint32_t bits = 0;
    // Copying the bits keeps 0.0 and -0.0 apart, so they give different bytes.
    std::memcpy(&bits, &value, sizeof bits);
    put(bits);
}

void StateWriter::write(sf::Vector2f value)
{
    write(value.x);
    write(value.y);
}

void StateWriter::write(const std::vector<sf::Vector2f>& values)
{
    // The count leads, so the reader knows how many vectors follow.
    put(static_cast<std::uint32_t>(values.size()));
    for (const sf::Vector2f& value : values)
        write(value);
}

void StateWriter::write(const float* values, std::size_t count)
{
    writeWords(values, count);
}

void StateWriter::write(const std::uint32_t* values, std::size_t count)
{
    writeWords(values, count);
}

void StateWriter::writeWords(const void* words, std::size_t count)
{
    // With a count of 0 words may be null, which memcpy must not be given.
    if (count == 0)
        return;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    const auto* bytes = static_cast<const std::uint8_t*>(words);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes + 4 * i, sizeof value);
        put(value);
    }
#else
    // A word's bits in the machine's own order are already what put writes.
    std::memcpy(reserve(count * 4), words, count * 4);
#endif
}

void StateWriter::writeObject(const GameObject* object)
{
    // A null object is mapped to end() as well, so one test covers both it and an object missing
    // from places. Either is read back as no object.
    const auto place = object ? places.find(object) : places.end();
    put(place == places.end() ? noObject : place->second);
}
