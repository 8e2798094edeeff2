#pragma once

#include "states/GameState.hpp"

// The credits picture and a way back.
class CreditsState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    // Back returns to the main menu.
    bool menuCommand(MenuCommand command) override;
    // Nothing on it moves by itself.
    bool isStill() const override;
};
