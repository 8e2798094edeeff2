#pragma once

#include "states/ContentlessState.hpp"

// Reserved for a game-over screen; a finished game returns to the main menu instead.
class DeathState : public ContentlessState
{
};
