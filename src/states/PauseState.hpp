#pragma once

#include "states/ContentlessState.hpp"

// Reserved for pausing a game; nothing enters it yet.
class PauseState : public ContentlessState
{
};
