#pragma once

#include <cstdint>
#include <functional>
#include <string>

class AssetManager;
class GameObjectManager;
class GameSession;
class GameStateManager;
class InputManager;
class NetMatch;
class SettingsManager;
class SoundManager;
class WorldEffects;

namespace gui
{
class Gui;
}

// What a screen may use, handed to it when it is entered. The game fills it
// at start-up; everything it names outlives every screen.
struct ScreenContext
{
    AssetManager* assetManager = nullptr;
    GameObjectManager* gameObjectManager = nullptr;
    // The screens themselves, to ask for another.
    GameStateManager* gameStateManager = nullptr;
    InputManager* inputManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    SoundManager* soundManager = nullptr;
    gui::Gui* gui = nullptr;
    // The game in play or watched, and what shows its events.
    GameSession* session = nullptr;
    WorldEffects* effects = nullptr;
    // The online match, from the lobby to its end.
    NetMatch* online = nullptr;
    // Closes the window, which ends the game.
    std::function<void()> quit;
    // The seed of a new game, which the game keeps for its replay: the
    // system's entropy unless a test or a replay gives one.
    std::function<std::uint64_t()> newGameSeed;
    // Builds the level of the map at `path` for the next game; a level that
    // fails to load gives the first shipped one, and false.
    std::function<bool(const std::string& path)> loadLevel;
    // Makes the window again from the settings, after fullscreen was switched.
    std::function<void()> createWindow;
    // Draws the next frame of a still screen that changed without a window
    // event, such as a gamepad plugged in.
    std::function<void()> requestRedraw;
    // Shakes the view of the world for that many seconds.
    std::function<void(float)> shakeView;
};
