#pragma once

#include <SFML/System/Vector2.hpp>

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

    // Appends to `bytes`. An object is written as its place among the
    // world's objects, which `places` gives.
    StateWriter(std::vector<std::uint8_t>& bytes, const std::unordered_map<const GameObject*, std::uint32_t>& places);

    void write(bool value);
    void write(std::int32_t value);
    void write(std::uint32_t value);
    void write(std::uint64_t value);
    void write(float value);
    void write(sf::Vector2f value);
    void write(const std::vector<sf::Vector2f>& values);
    // Its place, or none for an empty pointer or an object outside the world.
    void writeObject(const GameObject* object);

private:
    std::vector<std::uint8_t>& bytes;
    const std::unordered_map<const GameObject*, std::uint32_t>& places;
};
