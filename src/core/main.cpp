#include "core/Game.hpp"

int main()
{
    Game game;
    // A failed start-up must not report success.
    return game.run() ? 0 : 1;
}
