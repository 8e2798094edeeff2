/*
 * Succeeds at once, using nothing of the game it is handed.
 */
#include "states/ContentlessState.hpp"

bool ContentlessState::init(Game& /*game*/)
{
    return true;
}
