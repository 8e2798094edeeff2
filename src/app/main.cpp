#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "app/ReplayCheck.hpp"
#include "assets/AssetManager.hpp"
#include "core/StopSignal.hpp"

#include <SFML/Window/Context.hpp>

#include <csignal>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

namespace
{
constexpr int largeBlockBytes = 1 << 20;
} // namespace

int main(int argc, char** argv)
{
    CommandLine command;
    std::string problem;
    if (!command.parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), problem))
    {
        std::cerr << "Error: " << problem << "\n" << CommandLine::usage();
        return 1;
    }
    if (command.mode == CommandLine::Mode::Help)
    {
        std::cout << CommandLine::usage();
        return 0;
    }
    // No window, no sound, no graphics driver, and no hold on the runtime
    // tree: a game may be running on it.
    if (command.mode == CommandLine::Mode::CheckReplay)
        return ReplayCheck::run(command.replayFile, std::cout, std::cerr);

    // A full file size quota must fail the write that meets it, not kill the
    // game: the settings save then reports it and the old file stays whole.
    std::signal(SIGXFSZ, SIG_IGN);
    // Logging out, Ctrl+C and a closed terminal end the game as a window
    // close does, settings saved.
    StopSignal::install();
    // Full-screen pictures and their textures (8 MB each) are made and let
    // go while the game runs. A fixed threshold keeps every such block in
    // memory of its own that goes back to the system when it is freed;
    // otherwise the allocator raises the threshold after the first one and
    // keeps the freed megabytes for itself.
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    // The first screen's picture decodes while the graphics driver loads.
    AssetManager::decodeFirstScreenAhead();
    Game game;
    game.replayToWatch = command.replayFile;
    // A failed start-up must not report success.
    const int status = game.run() ? 0 : 1;
    // One OpenGL context lives until the process ends, so the graphics
    // driver stays loaded while the process-wide managers release their
    // textures after main returns; without it the driver is unloaded and
    // loaded again during exit.
    static sf::Context* const processContext = new sf::Context();
    (void)processContext;
    return status;
}
