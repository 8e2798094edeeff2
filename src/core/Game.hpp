#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

class AssetManager;
class GameObjectManager;
class GameState;
class GameStateManager;
class InputManager;
class PhysicsManager;
class RenderManager;
class SettingsManager;
class UpdateManager;
struct GuiContext;

// Owns the window and runs start-up, the frame loop and shut-down.
class Game
{
public:
    // Start-up; false when a step failed (that step has logged why).
    bool init();
    // Start-up, the frame loop while the window is open, then shut-down.
    // Returns false when start-up failed.
    bool run();
    // One frame: events, time, input, physics, updates, state, drawing.
    void runFrame();
    // Physics steps for one frame of the given length.
    void stepPhysics(float frameTime);
    // Component updates of every active object in the update list.
    void updateObjects(float frameTime);
    void render();
    // Whether this frame is drawn: always in play; on a still screen only
    // after an event, a change of screen or a request, and a few times a
    // second so that an uncovered window shows the right picture again.
    bool needsDrawing(bool hadEvents, sf::Time sinceLastDrawn, sf::Time sinceWindowMade) const;
    // Instead of drawing a still screen: waits out the frame as the
    // frame-rate limit would.
    void rest();
    void shutdown();
    // Clears every object's component list.
    void releaseObjects();

    // Creates (or re-creates) the window from the settings, frame-rate limit
    // included.
    void createWindow();
    // Gives the window the game's icon, loaded the first time.
    void setWindowIcon();

    sf::RenderWindow window;
    sf::Clock clock;
    sf::Time elapsed;
    float deltaTime = 0;
    AssetManager* assetManager = nullptr;
    GameObjectManager* gameObjectManager = nullptr;
    GameStateManager* gameStateManager = nullptr;
    InputManager* inputManager = nullptr;
    PhysicsManager* physicsManager = nullptr;
    RenderManager* renderManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    UpdateManager* updateManager = nullptr;
    GuiContext* gui = nullptr;
    sf::Image windowIcon;

    // Anything that changes a still screen without a window event sets this;
    // the next frame is then drawn.
    bool redrawRequested = true;
    // The screen the latest frame drawn showed, and when it was drawn.
    const GameState* drawnState = nullptr;
    sf::Clock sinceDrawn;
    sf::Clock sinceWindowCreated;
};
