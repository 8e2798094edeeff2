#pragma once

#include <memory>

class GameObject;
class StateReader;
class StateWriter;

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

    // What only shows or sounds (sprites, particles, music) is cosmetic: it
    // is no part of the simulation, is updated outside its steps and keeps
    // nothing in a snapshot.
    virtual bool isCosmetic() const;
    // The component's part of a snapshot of the world, and its restoring;
    // the base keeps nothing.
    virtual void save(StateWriter& out) const;
    virtual void load(StateReader& in);

    // A strong reference: shut-down clears the objects' component lists to
    // break the cycle.
    std::shared_ptr<GameObject> owner;
};
