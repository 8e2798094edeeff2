#pragma once

#include "states/GameState.hpp"

// Placeholder until the screens land.
class CreditsState : public GameState
{
};
