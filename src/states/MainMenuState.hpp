#pragma once

#include "states/GameState.hpp"

// The title screen: play, options, credits and quit.
class MainMenuState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    // Nothing on it moves by itself.
    bool isStill() const override;
};
