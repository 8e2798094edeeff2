#pragma once

#include "states/GameState.hpp"

// The credits picture and a way back.
class CreditsState : public GameState
{
public:
    bool init(Game& game) override;
    // Back returns to the main menu.
    void menuCommand(MenuCommand command) override;
    // Nothing on it moves by itself.
    bool isStill() const override;
};
