#pragma once

#include "states/GameState.hpp"

// Placeholder until the screens land.
class MainMenuState : public GameState
{
};
