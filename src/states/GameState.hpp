#pragma once

class Game;

// One screen of the game. Entering a screen calls init; update runs once per
// frame while it is current.
class GameState
{
public:
    virtual ~GameState();

    // Switches every object off; screens switch on what they show.
    virtual bool init(Game& game);
    virtual void update(float deltaTime);
    // Whether the screen changes only on input: such a screen is not drawn
    // again while nothing happens.
    virtual bool isStill() const;
};
