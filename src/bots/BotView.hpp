#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <vector>

class BulletPool;
class GameObjectManager;

// A moving round thing as it shows on the screen: where it is, how fast it
// goes, how big it is.
struct SeenBody
{
    // The centre, where it meets other bodies and walls.
    sf::Vector2f position;
    sf::Vector2f velocity;
    float radius = 0;
};

struct SeenPlayer
{
    bool alive = false;
    SeenBody body;
    // The dash gauge is full.
    bool dashReady = false;
    // In the middle of a dash, which shoves whoever it meets.
    bool dashing = false;
};

// What anyone watching the screen knows of the world on one step: the
// players by seat, the bullets in flight and the walls. A bot decides from
// this alone, never from the world's own state or its random numbers.
struct BotView
{
    static constexpr unsigned seatCount = 4;

    std::array<SeenPlayer, seatCount> players;
    std::vector<SeenBody> bullets;
    std::vector<sf::FloatRect> walls;
    // The part of the world a player can walk in.
    sf::FloatRect arena{0, 0, 1920, 1080};

    // How the things on the screen are seen to move, learnt by watching:
    // the push of held keys and of a dash on a player, the push that keeps
    // a bullet going, and the drag that slows everything each step.
    float walkAcceleration = 2000;
    float dashSpeed = 2000;
    float bulletAcceleration = 1000;
    float dragPerStep = 0.95f;

    // Everything of the world the registries and the bullet pool hold now,
    // into this view (its lists keep their storage from step to step).
    void look(const GameObjectManager& objects, const BulletPool& pool);
};
