#pragma once

#include "input/MenuInput.hpp"

class Game;

namespace sf
{
class Event;
}

// One screen of the game. Entering a screen calls init; update runs once per
// simulation step while it is current.
class GameState
{
public:
    virtual ~GameState();

    // Switches every object off; screens switch on what they show.
    virtual bool init(Game& game);
    virtual void update(float deltaTime);

    // A window event, before the GUI sees it. The base turns the menu keys
    // into commands.
    virtual void handleEvent(const sf::Event& event);
    // A press on a gamepad's menu controls; the base passes its command on.
    virtual void handleGamepad(const MenuInput::Press& press);
    // The base moves the GUI's focus and presses the focused control; Back
    // and Pause mean nothing to it.
    virtual void menuCommand(MenuCommand command);
    // Whether the world (physics and every object's update) goes on while
    // this screen is current.
    virtual bool runsWorld() const { return true; }
    // Whether the screen changes only on input: such a screen is not drawn
    // again while nothing happens.
    virtual bool isStill() const;

protected:
    // The game that entered this screen, kept by init: it outlives every
    // screen. Null before the first init; a screen that was never entered
    // has nothing to act on, so its handlers then do nothing.
    Game* game = nullptr;
};
