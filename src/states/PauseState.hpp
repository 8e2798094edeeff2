#pragma once

#include "states/GameState.hpp"

#include <memory>
#include <vector>

namespace gui
{
class Widget;
}

// A game held still: the play screen stays in sight under an overlay that
// says so, with Resume and Main menu. The world does not move, the music
// goes on. P, Start, Back or Resume carry on with the same game.
class PauseState : public GameState
{
public:
    // Leaves every object as it is and lays the overlay over the play screen.
    bool init(const ScreenContext& context) override;
    // Keeps the playlist going.
    void update(float deltaTime) override;
    // Takes the overlay away.
    void leave() override;
    // The game beneath hears no key and no change of the focus.
    bool handleEvent(const sf::Event& event) override;
    // Every press is the overlay's.
    bool handleGamepad(const MenuInput::Press& press) override;
    bool menuCommand(MenuCommand command) override;
    bool runsWorld() const override { return false; }
    // The world is held and the overlay only answers input.
    bool isStill() const override { return true; }

    // Carries on with the game, once the overlay has gone.
    void resume();

    // The overlay's widgets, on top of the play screen's.
    std::vector<std::shared_ptr<gui::Widget>> overlay;
};
