#pragma once

#include "states/GameState.hpp"

#include <memory>
#include <vector>

namespace gui
{
class Label;
}

// Who is connected to an online match: the host's addresses to give to
// friends, the machines and players in it, and what happened last (a
// machine that left, a desync). The host starts; a machine that joined
// starts when the host's word comes.
class LobbyState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    // Looks for what arrived and shows it; starts the game on the host's word.
    void update(float deltaTime) override;
    // Back leaves the match for the main menu.
    bool menuCommand(MenuCommand command) override;
    bool isStill() const override;

    // The host starts the match with the machines in the lobby; false,
    // with the reason shown, when it cannot.
    bool startMatch();

private:
    void beginGame();

    std::shared_ptr<gui::Label> statusLabel;
    std::shared_ptr<gui::Label> countsLabel;
};
