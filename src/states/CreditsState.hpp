#pragma once

#include "states/GameState.hpp"

// The credits picture and a way back.
class CreditsState : public GameState
{
public:
    bool init(Game& game) override;
    // Nothing on it moves by itself.
    bool isStill() const override;
};
