#pragma once

// Bit flags of GameObject::type; an object can carry several.
namespace ObjectType
{
constexpr int Menu = 0x01;
constexpr int Play = 0x02;
constexpr int Player = 0x04;
constexpr int Bullet = 0x10;
constexpr int Spawner = 0x20;
constexpr int Blocker = 0x40;
constexpr int Background = 0x100;
constexpr int Foreground = 0x200;
} // namespace ObjectType
