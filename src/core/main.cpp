#include "core/Game.hpp"

#include <SFML/Window/Context.hpp>

#include <csignal>

int main()
{
    // A full file size quota must fail the write that meets it, not kill the
    // game: the settings save then reports it and the old file stays whole.
    std::signal(SIGXFSZ, SIG_IGN);

    // One OpenGL context lives until the process ends, so the graphics
    // driver stays loaded while the process-wide managers release their
    // textures after main returns; without it the driver is unloaded and
    // loaded again during exit.
    static sf::Context* const processContext = new sf::Context();
    (void)processContext;

    Game game;
    // A failed start-up must not report success.
    return game.run() ? 0 : 1;
}
