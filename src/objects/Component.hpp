#pragma once

#include <memory>

class GameObject;

// Base of everything an object does: drawing, physics, behaviour, score, music.
class Component
{
public:
    explicit Component(std::shared_ptr<GameObject> owner);
    virtual ~Component();

    // Set-up once every object exists; false stops the start-up.
    virtual bool init();
    virtual void update(float deltaTime);
    // Back to the start of a game, when the owner is activated; the base
    // keeps nothing of a game.
    virtual void reset();

    // A strong reference: shut-down clears the objects' component lists to
    // break the cycle.
    std::shared_ptr<GameObject> owner;
};
