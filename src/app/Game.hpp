#pragma once

#include "bots/BotSeats.hpp"
#include "core/Constants.hpp"
#include "gameplay/WorldEffects.hpp"
#include "net/NetMatch.hpp"
#include "render/FramePresenter.hpp"
#include "simulation/GameSession.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetManager;
class GameObjectManager;
class GameState;
class GameStateManager;
class InputManager;
class PhysicsManager;
class RenderManager;
class SettingsManager;
class SoundManager;
class SpriteComponent;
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
    // One frame: events, time, the simulation steps the frame time holds,
    // drawing.
    void runFrame();
    // The window's events, each handled in turn, then the gamepads' events;
    // true when there was any.
    bool handleEvents();
    // One event: the window's own, then the input registry, the screens and
    // the GUI, and last the changes of screen it asked for.
    void handleEvent(const sf::Event& event);
    // Adds the frame time to the accumulator and runs a step for every whole
    // step it holds, at most maxStepsPerFrame; returns the steps run.
    int advanceSimulation(float frameTime);
    // One step, stepTime long: the seats' input is taken; while the screen
    // runs the world and a game is on, the simulation advances with it and
    // its events are shown; then what only shows moves on, the screen's
    // update runs, and the changes of screen asked for come last.
    void stepSimulation();
    // The local players' inputs (the first seats' keys) on this machine's
    // seats of the online match.
    StepInputs onlineInputs(const StepInputs& keys) const;
    // The cosmetic components (sprites, particles, music) of every active
    // object in the update list.
    // The seats of computer players take their bots' inputs.
    void playBots(StepInputs& inputs);
    void updateCosmetics(float stepLength);
    // Puts every moving sprite between the last two steps, by the part of a
    // step left in the accumulator.
    void interpolateSprites();
    // Everything one frame shows, into the window's back buffer; the GUI's
    // areas go with it, so that the next frame may draw only what changed.
    void drawFrame(const std::vector<sf::IntRect>& guiAreas = {});
    // While Escape is held, the ring that fills until the game quits.
    void drawEscapeRing();
    // The frame drawn and shown. In play, where the driver can show parts of
    // the back buffer, only what changed is drawn and shown, and the whole
    // window a few times a second.
    void render();
    // Whether this frame is drawn: always in play; on a still screen only
    // after an event, a change of screen or a request, and a few times a
    // second so that an uncovered window shows the right picture again.
    bool needsDrawing(bool hadEvents, sf::Time sinceLastDrawn, sf::Time sinceWindowMade) const;
    // Instead of drawing a still screen: waits out the frame as the
    // frame-rate limit would.
    void rest();
    // The level at `path` in place of the map in play; a level that cannot be
    // loaded gives the first shipped one instead, with a Warning, and false.
    bool loadLevel(const std::string& path);
    // Where the asset manager finds the map to load next.
    void useLevel(const std::string& path);
    // Loads that map and sets up its objects; false when either failed.
    bool buildMap();
    // The steps, effects and replays take the world as it is now built.
    void attachWorld();
    void shutdown();
    // Clears every object's component list.
    void releaseObjects();

    // Creates (or re-creates) the window from the settings, frame-rate limit
    // included: fullscreen in the settings' size when the display offers that
    // mode, else in the desktop's own; windowed in windowedSize.
    void createWindow();
    // Centres a new window on the desktop by its own size where no window
    // manager has placed it.
    void placeWindow();
    // Puts the first screen's picture in the window at once, while the rest
    // of the game loads: the menu's buttons follow with the first frame of
    // the loop.
    void showFirstScreen();
    // Gives the window the game's icon, loaded the first time.
    void setWindowIcon();
    // Shows the design scaled into the window as it is now, for the game and
    // the GUI alike.
    void applyView();
    // The settings' width and height where the display can show them, else a
    // sound size, with a Warning for each side that had to change.
    void chooseWindowedSize();

    // The size of the window when it is not fullscreen; the player's own
    // resizing is kept across a fullscreen round trip.
    sf::Vector2u windowedSize;
    bool windowIsFullscreen = false;

    static constexpr float stepTime = stepSeconds;
    // A longer stall slows the game down for a moment instead of freezing it
    // or making it jump.
    static constexpr int maxStepsPerFrame = 8;
    // A frame this much short of a step still runs it, and the accumulator
    // goes that little into debt: clocks count whole microseconds and frame
    // limits wobble, and a steady 60 fps must run one step every frame, not
    // none and then two.
    static constexpr float stepTolerance = 0.001f;

    sf::RenderWindow window;
    sf::Clock clock;
    // Where the frame time comes from: the clock unless a test scripts it.
    std::function<sf::Time()> frameTimer;
    sf::Time elapsed;
    // Where each game's seed comes from: the system's entropy unless a test
    // or a replay gives one.
    std::function<std::uint64_t()> seedSource;
    // The seed of the game in play, or of the last one: what a replay records.
    std::uint64_t gameSeed = 0;
    // The game in play or watched, and the world it steps.
    GameSession session;
    // The seats the settings give to computer players, in a live game.
    BotSeats bots;
    // A replay file to watch from the start instead of the main menu.
    std::string replayToWatch;
    // An online match to host on hostPort, or to join at joinAddress and
    // joinPort, from the start instead of the main menu.
    bool hostAtStart = false;
    std::uint16_t hostPort = NetLink::defaultPort;
    std::string joinAddress;
    std::uint16_t joinPort = NetLink::defaultPort;
    // The online match, from its lobby to its end.
    NetMatch online;
    // The player's own levels; the runtime tree's levels/ unless set.
    std::string levelFolder;
    WorldEffects effects;
    float deltaTime = 0;
    AssetManager* assetManager = nullptr;
    GameObjectManager* gameObjectManager = nullptr;
    GameStateManager* gameStateManager = nullptr;
    InputManager* inputManager = nullptr;
    PhysicsManager* physicsManager = nullptr;
    RenderManager* renderManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    SoundManager* soundManager = nullptr;
    UpdateManager* updateManager = nullptr;
    GuiContext* gui = nullptr;
    // The sprites of the objects that the steps move, gathered once the
    // world is built (nothing is created during play).
    std::vector<std::shared_ptr<SpriteComponent>> movingSprites;
    sf::Image windowIcon;

    // Anything that changes a still screen without a window event sets this;
    // the next frame is then drawn.
    bool redrawRequested = true;
    // The latest frame showed the Escape ring.
    bool escapeRingDrawn = false;
    // Seconds the view of the world still shakes, in real time.
    float shakeLeft = 0;
    bool shookLastFrame = false;
    static constexpr float shakeFadesOver = 0.3f;
    // Frames drawn and shown since the frame loop began, and of them those
    // that drew and showed only what changed.
    unsigned long framesDrawn = 0;
    unsigned long framesInParts = 0;
    FramePresenter framePresenter;
    sf::Clock sinceWholeFrame;
    // Frames shown in parts wait out the frame-rate limit here, as a swap
    // of the window does by itself.
    sf::Clock sinceShown;
    // The screen the latest frame drawn showed, and when it was drawn.
    const GameState* drawnState = nullptr;
    sf::Clock sinceDrawn;
    sf::Clock sinceWindowCreated;
};
