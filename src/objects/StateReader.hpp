#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GameObject;

// Reads back what a StateWriter wrote, in the same order. Reading past the
// end, or an object place the world does not have, marks the reader failed
// and gives zeros (and no object) from then on.
class StateReader
{
public:
    // `objects` are the world's objects by the places the writer gave them.
    StateReader(const std::vector<std::uint8_t>& bytes, const std::vector<std::shared_ptr<GameObject>>& objects);

    void read(bool& value);
    void read(std::int32_t& value);
    void read(std::uint32_t& value);
    void read(std::uint64_t& value);
    void read(float& value);
    void read(sf::Vector2f& value);
    void read(std::vector<sf::Vector2f>& values);
    // `count` values as the writer put them, without their count.
    void read(float* values, std::size_t count);
    void read(std::uint32_t* values, std::size_t count);
    void readObject(std::shared_ptr<GameObject>& object);
    void readObject(const GameObject*& object);

    // For what the reader cannot check itself, such as a count too large.
    void fail() { hasFailed = true; }
    bool failed() const { return hasFailed; }
    // Whether every byte has been read.
    bool atEnd() const { return position == bytes.size(); }

private:
    // The next `size` bytes, or null (and failed) when there are not as many.
    const std::uint8_t* take(std::size_t size);
    std::uint64_t littleEndian(std::size_t size);
    // `count` words of four bytes as the writer put them (zeros once failed).
    void readWords(void* words, std::size_t count);

    const std::vector<std::uint8_t>& bytes;
    const std::vector<std::shared_ptr<GameObject>>& objects;
    std::size_t position = 0;
    bool hasFailed = false;
};
