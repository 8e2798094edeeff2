#pragma once

#include "states/GameState.hpp"

// Placeholder until the screens land.
class DeathState : public GameState
{
};
