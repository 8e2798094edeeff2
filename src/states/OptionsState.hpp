#pragma once

#include "states/GameState.hpp"

// Placeholder until the screens land.
class OptionsState : public GameState
{
};
