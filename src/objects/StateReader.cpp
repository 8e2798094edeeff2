/*
 * Decodes a snapshot's bytes into values, moving one position forward through the buffer. The
 * reads all go through take(), which checks the remaining length and sets a failure flag that is
 * never cleared. Callers can therefore read a whole sequence and ask failed() once at the end.
 */
#include "objects/StateReader.hpp"

#include "objects/StateWriter.hpp"

#include <algorithm>
#include <cstring>

namespace
{
// More forces or impulses on one body than any game pushes: a snapshot that
// claims more is not one.
constexpr std::uint32_t mostVectors = 1u << 16;
} // namespace

// Both arguments are kept as references, so they must outlive the reader.
StateReader::StateReader(const std::vector<std::uint8_t>& bytes,
                         const std::vector<std::shared_ptr<GameObject>>& objects)
    : bytes(bytes), objects(objects)
{
}

const std::uint8_t* StateReader::take(std::size_t size)
{
    // position never passes the end, so the subtraction cannot wrap, while position + size could
    // for a huge size.
    if (hasFailed || bytes.size() - position < size)
    {
        hasFailed = true;
        return nullptr;
    }
    const std::uint8_t* taken = bytes.data() + position;
    position += size;
    return taken;
}

std::uint64_t StateReader::littleEndian(std::size_t size)
{
    const std::uint8_t* taken = take(size);
    std::uint64_t value = 0;
    // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. After a failure taken is
    // null and the value stays 0.
    for (std::size_t i = 0; taken && i < size; ++i)
        value |= static_cast<std::uint64_t>(taken[i]) << (8 * i);
    return value;
}

void StateReader::read(bool& value)
{
    value = littleEndian(1) != 0;
}

void StateReader::read(std::int32_t& value)
{
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(4)));
}

void StateReader::read(std::uint32_t& value)
{
    value = static_cast<std::uint32_t>(littleEndian(4));
}

void StateReader::read(std::uint64_t& value)
{
    value = littleEndian(8);
}

void StateReader::read(float& value)
{
    const auto bits = static_cast<std::uint32_t>(littleEndian(4));
    std::memcpy(&value, &bits, sizeof value);
}

void StateReader::read(sf::Vector2f& value)
{
    read(value.x);
    read(value.y);
}

void StateReader::read(std::vector<sf::Vector2f>& values)
{
    std::uint32_t count = 0;
    read(count);
    // The count is checked before the resize, so a damaged one cannot ask for a huge allocation.
    // Each vector takes 8 bytes: a count of 3 needs 24 left.
    if (count > mostVectors || count * std::size_t{8} > bytes.size() - position)
        hasFailed = true;
    values.resize(hasFailed ? 0 : count);
    for (sf::Vector2f& value : values)
        read(value);
}

void StateReader::read(float* values, std::size_t count)
{
    readWords(values, count);
}

void StateReader::read(std::uint32_t* values, std::size_t count)
{
    readWords(values, count);
}

void StateReader::readWords(void* words, std::size_t count)
{
    // Nothing is read for a count of 0, and words may then be null.
    if (count == 0)
        return;
    // This local bytes is the destination and hides the member of that name, which take() still
    // reads from.
    auto* bytes = static_cast<std::uint8_t*>(words);
    const std::uint8_t* taken = take(count * 4);
    if (!taken)
    {
        std::fill(bytes, bytes + count * 4, std::uint8_t{0});
        return;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t value = static_cast<std::uint32_t>(taken[4 * i]) |
                                    static_cast<std::uint32_t>(taken[4 * i + 1]) << 8 |
                                    static_cast<std::uint32_t>(taken[4 * i + 2]) << 16 |
                                    static_cast<std::uint32_t>(taken[4 * i + 3]) << 24;
        std::memcpy(bytes + 4 * i, &value, sizeof value);
    }
#else
    std::memcpy(bytes, taken, count * 4);
#endif
}

void StateReader::readObject(std::shared_ptr<GameObject>& object)
{
    std::uint32_t place = 0;
    read(place);
    // A place is an index into objects. After a failure the object is empty, whatever the bytes
    // say.
    object = !hasFailed && place < objects.size() ? objects[place] : nullptr;
    // Only "no object" may name no place.
    if (!object && place != StateWriter::noObject)
        hasFailed = true;
}

void StateReader::readObject(const GameObject*& object)
{
    std::shared_ptr<GameObject> found;
    readObject(found);
    // The pointer owns nothing; it stays valid only as long as the object is held elsewhere, as in
    // objects.
    object = found.get();
}
