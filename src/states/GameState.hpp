#pragma once

#include "input/MenuInput.hpp"

struct ScreenContext;

namespace sf
{
class Event;
}

// One screen of the game. Entering a screen calls init; update runs once per
// simulation step while it is on top of the screens.
class GameState
{
public:
    virtual ~GameState();

    // Keeps the context and switches every object off; screens switch on
    // what they show.
    virtual bool init(const ScreenContext& context);
    virtual void update(float deltaTime);

    // Another screen came over this one; the one over it went; this screen
    // left the screens. The base does nothing.
    virtual void covered();
    virtual void uncovered();
    virtual void leave();

    // A window event, before the GUI sees it; true when the screen used it,
    // and then neither the screens beneath nor the GUI get it. The base turns
    // the menu keys into commands.
    virtual bool handleEvent(const sf::Event& event);
    // A press on a gamepad's menu controls; the base passes its command on.
    virtual bool handleGamepad(const MenuInput::Press& press);
    // The base moves the GUI's focus and presses the focused control; Back
    // and Pause mean nothing to it. True when the command meant something.
    virtual bool menuCommand(MenuCommand command);
    // A tap of Escape, shorter than the hold that quits: Back on the base,
    // which goes back in the menus. True when it meant something.
    virtual bool escapeTapped();
    // Whether the world (physics and every object's update) goes on while
    // this screen is on top.
    virtual bool runsWorld() const { return true; }
    // Whether the screen changes only on input: such a screen is not drawn
    // again while nothing happens.
    virtual bool isStill() const;

protected:
    // What Back does on the screens it leaves: asks for the main menu. False
    // on a screen that was never entered.
    bool backToMainMenu();

    // Kept by init: it outlives every screen. Null before the first init; a
    // screen that was never entered has nothing to act on, so its handlers
    // then do nothing.
    const ScreenContext* context = nullptr;
};
