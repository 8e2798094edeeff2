#pragma once

#include "states/GameState.hpp"

// A screen without content: entering it leaves every object and widget as it was.
class ContentlessState : public GameState
{
public:
    bool init(Game& game) override;
};
