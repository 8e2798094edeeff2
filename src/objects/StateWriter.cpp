#include "objects/StateWriter.hpp"

#include <cstring>

StateWriter::StateWriter(std::vector<std::uint8_t>& bytes,
                         const std::unordered_map<const GameObject*, std::uint32_t>& places)
    : bytes(bytes), places(places)
{
}

void StateWriter::write(bool value)
{
    bytes.push_back(value ? 1 : 0);
}

void StateWriter::write(std::int32_t value)
{
    write(static_cast<std::uint32_t>(value));
}

void StateWriter::write(std::uint32_t value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void StateWriter::write(std::uint64_t value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + 8);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void StateWriter::write(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    write(bits);
}

void StateWriter::write(sf::Vector2f value)
{
    write(value.x);
    write(value.y);
}

void StateWriter::write(const std::vector<sf::Vector2f>& values)
{
    write(static_cast<std::uint32_t>(values.size()));
    for (const sf::Vector2f& value : values)
        write(value);
}

void StateWriter::writeObject(const GameObject* object)
{
    const auto place = object ? places.find(object) : places.end();
    write(place == places.end() ? noObject : place->second);
}
