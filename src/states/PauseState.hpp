#pragma once

#include "states/GameState.hpp"

// Placeholder until the screens land.
class PauseState : public GameState
{
};
