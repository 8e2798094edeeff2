#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class GameObject;

// Writes the state of the world as bytes, little-endian and in the order the
// parts are visited: what a snapshot holds and what the checksum is taken
// of. Floats keep their exact bits.
class StateWriter
{
public:
    // The place written for no object.
    static constexpr std::uint32_t noObject = 0xFFFFFFFFu;

    // Writes from the start of `bytes`, over what it held. The buffer only
    // grows, so writing the state again into the same buffer allocates
    // nothing; written() tells how much of it the state took.
    // An object is written as its place among the world's objects, which
    // `places` gives.
    StateWriter(std::vector<std::uint8_t>& bytes, const std::unordered_map<const GameObject*, std::uint32_t>& places);

    void write(bool value);
    void write(std::int32_t value);
    void write(std::uint32_t value);
    void write(std::uint64_t value);
    void write(float value);
    void write(sf::Vector2f value);
    void write(const std::vector<sf::Vector2f>& values);
    // `count` values one after the other, without their count.
    void write(const float* values, std::size_t count);
    void write(const std::uint32_t* values, std::size_t count);
    // Its place, or none for an empty pointer or an object outside the world.
    void writeObject(const GameObject* object);

    std::size_t written() const { return used; }

private:
    // Room for `size` more bytes at the end of what was written.
    std::uint8_t* reserve(std::size_t size);
    void put(std::uint32_t value);
    // `count` words of four bytes, each as put writes it.
    void writeWords(const void* words, std::size_t count);

    std::vector<std::uint8_t>& bytes;
    const std::unordered_map<const GameObject*, std::uint32_t>& places;
    std::size_t used = 0;
};
