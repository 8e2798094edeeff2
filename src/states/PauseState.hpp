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
    bool init(Game& game) override;
    // Keeps the playlist going.
    void update(float deltaTime) override;
    void menuCommand(MenuCommand command) override;
    bool runsWorld() const override { return false; }
    // The world is held and the overlay only answers input.
    bool isStill() const override { return true; }

    // Takes the overlay away and carries on with the game.
    void resume();

    // The overlay's widgets, on top of the play screen's.
    std::vector<std::shared_ptr<gui::Widget>> overlay;
};
