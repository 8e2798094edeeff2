#include "physics/ColliderOutline.hpp"

#include "objects/ObjectType.hpp"

namespace
{
// No object kind of its own: the bit only picks the red outline.
constexpr int redOutlineBit = 0x08;
} // namespace

sf::Color colliderOutlineColor(int ownerType)
{
    if (ownerType & ObjectType::Player)
        return sf::Color::Green;
    if (ownerType & redOutlineBit)
        return sf::Color::Red;
    return sf::Color::Yellow;
}
