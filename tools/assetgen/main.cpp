// ostrel_assetgen <asset directory> <font directory>
// Draws every image and composes every track and sound effect the game loads. The output is
// the same, byte for byte, on every run.
#include "assetgen/CharacterArt.hpp"
#include "assetgen/GuiArt.hpp"
#include "assetgen/IconArt.hpp"
#include "assetgen/LevelArt.hpp"
#include "assetgen/MusicComposer.hpp"
#include "assetgen/ScreenArt.hpp"
#include "assetgen/SoundComposer.hpp"
#include "assetgen/TextRenderer.hpp"
#include "assetgen/TileArt.hpp"

#include <filesystem>
#include <iostream>
#include <string>

// Prepares the output folders and the fonts, then runs the generator steps in table order, passing
// each the asset directory and the one shared text renderer. The first failure ends the run with
// exit code 1, and files written by earlier steps stay on disk; a missing argument gives 2.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: ostrel_assetgen <asset directory> <font directory>\n";
        return 2;
    }
    std::string assetDirectory = argv[1];
    std::string fontDirectory = argv[2];

    for (const char* folder : {"Audio", "Audio/Effects", "Buttons", "Icons", "Labels", "Maps", "Other", "Player", "Projectile", "Screens"})
    {
        // With an error_code the call reports failure here instead of throwing. A folder that
        // already exists is no error, so repeated runs pass.
        std::error_code error;
        std::filesystem::create_directories(assetDirectory + "/" + folder, error);
        if (error)
        {
            std::cerr << "cannot create " << assetDirectory << "/" << folder << ": " << error.message() << "\n";
            return 1;
        }
    }

    // The fonts must load even when the chosen group, such as "music", never receives the
    // renderer.
    TextRenderer text(fontDirectory);
    if (!text.isReady())
    {
        std::cerr << "cannot load DejaVuSans.ttf and DejaVuSans-Bold.ttf from " << fontDirectory << "\n";
        return 1;
    }

    // An argument after the font directory picks one group, for quick iteration.
    std::string only = argc > 3 ? argv[3] : "";
    struct Step
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; they drop
        // the renderer for generators that take just the directory.
        bool (*run)(const std::string&, const TextRenderer&);
    };
    const Step steps[] = {
        {"tiles", [](const std::string& dir, const TextRenderer&) { return generateTiles(dir); }},
        {"characters", generateCharacters},
        {"gui", generateGui},
        {"screens", generateScreens},
        {"music", [](const std::string& dir, const TextRenderer&) { return generateMusic(dir); }},
        {"effects", [](const std::string& dir, const TextRenderer&) { return generateSoundEffects(dir); }},
        {"icons", [](const std::string& dir, const TextRenderer&) { return generateIcons(dir); }},
        {"levels", [](const std::string& dir, const TextRenderer&) { return generateLevels(dir); }},
    };
    for (const Step& step : steps)
    {
        // This compares text, not pointers, since one side is a std::string. With "gui", "tiles"
        // and "characters" are skipped.
        if (!only.empty() && only != step.name)
            continue;
        if (!step.run(assetDirectory, text))
        {
            std::cerr << "failed to generate the " << step.name << "\n";
            return 1;
        }
    }
    return 0;
}
