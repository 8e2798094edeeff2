#include "app/Game.hpp"

#include "app/GuiContext.hpp"
#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "assets/LevelList.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/DesignView.hpp"
#include "core/PictureFile.hpp"
#include "core/RandomGenerator.hpp"
#include "core/StopSignal.hpp"
#include "gameplay/GameRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "gui/Container.hpp"
#include "gui/Gui.hpp"
#include "gui/Widget.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/ColliderOutline.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "replay/ReplayFile.hpp"
#include "render/HoldRing.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteComponent.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
const std::string guiFontPath = std::string("../assets/") + assetFiles::font;
const std::string windowIconPath = "../assets/" + assetFiles::iconFile(assetFiles::windowIconSize);
// A still screen is drawn again this often all the same: a window that was
// covered shows the right picture again within a quarter of a second.
const sf::Time stillScreenRefresh = sf::milliseconds(250);
// A new window shows nothing that was drawn before the desktop mapped it, and
// no event says when that happens: for this long every frame is drawn.
const sf::Time newWindowSettling = sf::seconds(1);
// A tap of Escape shows no ring: it appears once the hold has come this far.
constexpr float ringFromProgress = 0.12f;
// How often a still screen without a frame-rate limit looks for events.
constexpr unsigned restingFps = 60;

// Where the GUI draws, in window pixels: every visible widget that holds no
// others, with room for glyphs that reach past a label and for the focus
// outline around a widget.
void addAreasOf(const gui::Widget& widget, const gui::Gui& gui, const sf::RenderWindow& window,
                std::vector<sf::IntRect>& areas)
{
    if (!widget.isVisible())
        return;
    if (const auto* container = dynamic_cast<const gui::Container*>(&widget))
    {
        for (const auto& child : container->getWidgets())
            addAreasOf(*child, gui, window, areas);
        return;
    }
    constexpr float margin = 16;
    const sf::FloatRect bounds = widget.getAbsoluteBounds();
    const sf::Vector2i topLeft =
        window.mapCoordsToPixel(sf::Vector2f(bounds.left - margin, bounds.top - margin), gui.getView());
    const sf::Vector2i bottomRight = window.mapCoordsToPixel(
        sf::Vector2f(bounds.left + bounds.width + margin, bounds.top + bounds.height + margin), gui.getView());
    areas.emplace_back(topLeft, bottomRight - topLeft);
}

std::vector<sf::IntRect> areasOf(const gui::Gui& gui, const sf::RenderWindow& window)
{
    std::vector<sf::IntRect> areas;
    for (const auto& widget : gui.getWidgets())
        addAreasOf(*widget, gui, window, areas);
    return areas;
}

// Smaller windows show the design too small to play.
constexpr unsigned smallestWidth = 320;
constexpr unsigned smallestHeight = 180;
// What a side the display cannot show becomes, within the desktop.
constexpr unsigned fallbackWidth = 1280;
constexpr unsigned fallbackHeight = 720;

// One side of the window: the settings' value when it lies between the
// smallest side and the largest the display can show, else the fallback
// (itself kept within the largest), with a Warning naming the key and the
// value as the file gives it. An absent key keeps the built-in value, which
// is said too, since the file normally holds it.
unsigned checkedSide(SettingsManager& settings, const std::string& key, unsigned value, unsigned smallest,
                     unsigned largest, unsigned fallback)
{
    fallback = std::min(fallback, largest);
    const bool sound = value >= smallest && value <= largest;
    const auto entry = settings.settingsFile.entries.find(key);
    if (entry == settings.settingsFile.entries.end())
    {
        const unsigned shown = sound ? value : fallback;
        Debug::log<Game>("The settings have no " + key + "; using " + std::to_string(shown), LogLevel::Warning);
        return shown;
    }
    if (sound)
        return value;
    Debug::log<Game>("The window cannot be shown with " + key + " \"" + entry->second + "\" (" +
                         std::to_string(smallest) + " to " + std::to_string(largest) +
                         " fits this display); using " + std::to_string(fallback),
                     LogLevel::Warning);
    return fallback;
}
} // namespace

bool Game::init()
{
    // The log cannot say why it could not be opened, nor that another copy
    // runs on this tree; the player who started this one must hear it.
    if (!Debug::openLogFile())
    {
        std::cerr << Debug::logProblem << std::endl;
        return false;
    }

    settingsManager = SettingsManager::getInstance();
    if (!settingsManager->load())
        return false;
    std::string problem;
    if (levelFolder.empty())
        levelFolder = assetFiles::levelFolder;
    // A replay is of a shipped map or of one of the player's own levels.
    const std::vector<std::string> mapFolders = {std::string(AssetManager::defaultAssetPath) + "Maps/", levelFolder};
    std::string replayMapFolder;
    if (!replayToWatch.empty() && !session.watchNext(replayToWatch, mapFolders, replayMapFolder, problem))
    {
        Debug::log<Game>(problem, LogLevel::Error);
        std::cerr << "Error: " << problem << std::endl;
        return false;
    }
    // Decodes while the window and the graphics driver come up.
    AssetManager::decodeFirstScreenAhead();

    chooseWindowedSize();
    createWindow();
    showFirstScreen();

    gui = &getGuiContext();
    gui->window = &window;
    gui->gui = std::make_shared<gui::Gui>();
    gui->gui->setTarget(window);
    applyView();
    // Without the font no label, counter or key name would show.
    if (!gui->gui->setFont(guiFontPath))
    {
        Debug::log<Game>("Couldn't load font at: " + guiFontPath, LogLevel::Error);
        return false;
    }

    gameObjectManager = GameObjectManager::getInstance();

    inputManager = InputManager::getInstance();
    // Asked at every poll: the window is re-created when fullscreen is toggled.
    inputManager->setFocusCheck([this] { return window.hasFocus(); });
    inputManager->setPlayerCheck(&PlayerController::isPlayerActive);
    inputManager->setQuitAction([this] { window.close(); });
    if (!inputManager->init())
        return false;

    physicsManager = PhysicsManager::getInstance();
    GameRules::registerWith(*physicsManager);
    renderManager = RenderManager::getInstance();
    updateManager = UpdateManager::getInstance();

    assetManager = AssetManager::getInstance();
    // A replay is watched in the world it was played in.
    if (session.watchesNext())
    {
        assetManager->players = session.replay.players;
        assetManager->mapPath = replayMapFolder;
        assetManager->mapFile = session.replay.mapFile;
    }
    else
    {
        // Every seat the level has a place for, whoever joins the match:
        // those who do not sit its rounds out.
        assetManager->players = Simulation::seatCount;
    }
    // The world is built on the first shipped level; the level the settings
    // choose replaces it once everything stands, so that one failing to
    // load gives way to the first instead of ending the start.
    std::string chosenLevel;
    if (!session.watchesNext())
    {
        const std::vector<Level> levels =
            LevelList::find(assetManager->mapPath, levelFolder, settingsManager->getPlayers());
        if (const Level* chosen = LevelList::choose(levels, settingsManager->getLevel()))
            chosenLevel = chosen->path;
    }
    if (!assetManager->init(*this))
        return false;
    // Reached only now: the asset loading makes it and gives it its effects.
    soundManager = SoundManager::getInstance();
    // The screens are made as soon as the world they show exists.
    gameStateManager = GameStateManager::getInstance();

    // Inactive objects are initialised too: every object exists from here on.
    for (const auto& object : gameObjectManager->objects)
    {
        for (const auto& component : object->components)
        {
            if (!component->init())
                return false;
        }
    }

    attachWorld();
    if (!chosenLevel.empty())
        loadLevel(chosenLevel);

    ScreenContext screens;
    screens.assetManager = assetManager;
    screens.gameObjectManager = gameObjectManager;
    screens.gameStateManager = gameStateManager;
    screens.inputManager = inputManager;
    screens.settingsManager = settingsManager;
    screens.soundManager = soundManager;
    screens.gui = gui->gui.get();
    screens.quit = [this] { window.close(); };
    screens.createWindow = [this] { createWindow(); };
    screens.requestRedraw = [this] { redrawRequested = true; };
    screens.loadLevel = [this](const std::string& path) { return loadLevel(path); };
    screens.shakeView = [this](float seconds) { shakeLeft = seconds; };
    screens.session = &session;
    screens.effects = &effects;
    screens.online = &online;
    screens.newGameSeed = [this] {
        if (seedSource)
            gameSeed = seedSource();
        else if (settingsManager->getSeed() != 0)
            gameSeed = settingsManager->getSeed();
        else
            gameSeed = RandomGenerator::freshSeed();
        return gameSeed;
    };
    // A match hosted or joined from the command line starts in its lobby.
    const unsigned localPlayers = settingsManager->getNetPlayers();
    const bool online = hostAtStart || !joinAddress.empty();
    if ((hostAtStart && !this->online.host(hostPort, localPlayers, session.mapHash, problem)) ||
        (!joinAddress.empty() && !this->online.join(joinAddress, joinPort, localPlayers, session.mapHash, problem)))
    {
        problem = (hostAtStart ? "Couldn't host: " : "Couldn't join: ") + problem;
        Debug::log<Game>(problem, LogLevel::Error);
        std::cerr << "Error: " << problem << std::endl;
        return false;
    }
    // A replay to watch from the start plays at once.
    const ScreenId first = session.watchesNext() ? ScreenId::Play : online ? ScreenId::Lobby : ScreenId::MainMenu;
    return gameStateManager->start(screens, first);
}

void Game::useLevel(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    assetManager->mapPath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    assetManager->mapFile = path.substr(slash == std::string::npos ? 0 : slash + 1);
}

void Game::attachWorld()
{
    movingSprites.clear();
    for (const auto& object : updateManager->objects)
    {
        if (auto sprite = object->getComponent<SpriteComponent>())
            movingSprites.push_back(sprite);
    }
    session.simulation.attach(*gameObjectManager, *updateManager, *physicsManager);
    effects.attach(*gameObjectManager, *soundManager, *inputManager);
    session.players = assetManager->players;
    session.mapFile = assetManager->mapFile;
    std::string problem;
    if (!ReplayFile::hashMap(assetManager->mapPath + assetManager->mapFile, session.mapHash, problem))
        Debug::log<Game>("The map's replays cannot be checked: " + problem, LogLevel::Warning);
}

bool Game::loadLevel(const std::string& path)
{
    if (path == assetManager->mapPath + assetManager->mapFile)
        return true;
    assetManager->unloadMap();
    useLevel(path);
    bool loaded = buildMap();
    if (!loaded)
    {
        const std::string fallback = std::string(AssetManager::defaultAssetPath) + assetFiles::mapFolder +
                                     LevelList::shippedFiles().front();
        Debug::log<Game>("The level " + path + " could not be loaded; playing " + fallback + " instead",
                         LogLevel::Warning);
        assetManager->unloadMap();
        useLevel(fallback);
        buildMap();
    }
    attachWorld();
    // Nothing of the last frame's world is left to show.
    renderManager->forgetFrame();
    redrawRequested = true;
    return loaded;
}

bool Game::buildMap()
{
    const std::size_t first = gameObjectManager->objects.size();
    if (!assetManager->loadMap(assetManager->mapPath + assetManager->mapFile))
        return false;
    for (std::size_t i = first; i < gameObjectManager->objects.size(); ++i)
    {
        for (const auto& component : gameObjectManager->objects[i]->components)
        {
            if (!component->init())
                return false;
        }
    }
    return true;
}

void Game::chooseWindowedSize()
{
    // A window larger than the driver's largest texture cannot be drawn, and
    // one larger than the desktop cannot be seen whole.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const unsigned largestTexture = sf::Texture::getMaximumSize();
    windowedSize.x = checkedSide(*settingsManager, "width", settingsManager->getWidth(), smallestWidth,
                                 std::min(desktop.width, largestTexture), fallbackWidth);
    windowedSize.y = checkedSide(*settingsManager, "height", settingsManager->getHeight(), smallestHeight,
                                 std::min(desktop.height, largestTexture), fallbackHeight);
}

void Game::createWindow()
{
    // Coming back from fullscreen restores the window as the player left it.
    const bool wasWindowed = window.isOpen() && window.getSize() != sf::Vector2u(0, 0) && !windowIsFullscreen;
    if (wasWindowed)
        windowedSize = window.getSize();

    // A window of another depth than the screen's cannot be made (X refuses
    // a 32-bit window on a 16-bit screen), so the window takes the desktop's.
    const unsigned pixelDepth = sf::VideoMode::getDesktopMode().bitsPerPixel;
    windowIsFullscreen = settingsManager->getFullscreen();
    if (windowIsFullscreen)
    {
        sf::VideoMode mode(settingsManager->getWidth(), settingsManager->getHeight(), pixelDepth);
        if (!mode.isValid())
            mode = sf::VideoMode::getDesktopMode();
        window.create(mode, "Ostrel", sf::Style::Fullscreen, sf::ContextSettings());
    }
    else
    {
        window.create(sf::VideoMode(windowedSize.x, windowedSize.y, pixelDepth), "Ostrel", sf::Style::Default,
                      sf::ContextSettings());
        placeWindow();
    }
    setWindowIcon();
    // Re-creating a window drops its frame-rate limit and its view, so both
    // are set every time.
    window.setFramerateLimit(settingsManager->getFps());
    applyView();
    sinceWindowCreated.restart();
}

void Game::placeWindow()
{
    // SFML asks for a new window at half the desktop's width less the
    // window's own size, on both axes: at 1920 x 1080 a full-height window
    // starts 420 pixels down, partly off the screen. Where it still stands
    // there no window manager placed it, and the game centres it; a window
    // manager's choice is kept.
    const sf::VideoMode desktopMode = sf::VideoMode::getDesktopMode();
    const sf::Vector2i desktop(static_cast<int>(desktopMode.width), static_cast<int>(desktopMode.height));
    const sf::Vector2i size(window.getSize());
    const sf::Vector2i whereSfmlAsked((desktop.x - size.x) / 2, (desktop.x - size.y) / 2);
    const sf::Vector2i centred(std::max(0, (desktop.x - size.x) / 2), std::max(0, (desktop.y - size.y) / 2));
    if (window.getPosition() == whereSfmlAsked && whereSfmlAsked != centred)
        window.setPosition(centred);
}

void Game::showFirstScreen()
{
    const sf::Image& picture = AssetManager::firstScreenPicture();
    const sf::Vector2u size = picture.getSize();
    sf::Texture texture;
    // A picture that did not decode is reported by the loading as always;
    // the window stays black until the menu is drawn.
    if (size.x == 0 || size.y == 0 || !texture.loadFromImage(picture))
        return;
    sf::Sprite sprite(texture);
    // Where the menu draws it: over the whole design.
    sprite.setScale(static_cast<float>(designWidth) / static_cast<float>(size.x),
                    static_cast<float>(designHeight) / static_cast<float>(size.y));
    window.clear(sf::Color(0, 0, 0, 255));
    window.draw(sprite);
    window.display();
}

void Game::applyView()
{
    const sf::View view = makeDesignView(window.getSize());
    window.setView(view);
    if (gui != nullptr && gui->gui)
        gui->gui->setView(view);
}

void Game::setWindowIcon()
{
    // Without its icon the game still plays; the desktop shows its default.
    std::string reason;
    if (windowIcon.getSize().x == 0 && !PictureFile::read(windowIconPath, PictureFile::sideLimit, windowIcon, reason))
    {
        Debug::log<Game>("Couldn't load window icon at: " + windowIconPath + ": " + reason, LogLevel::Warning);
        return;
    }
    window.setIcon(windowIcon.getSize().x, windowIcon.getSize().y, windowIcon.getPixelsPtr());
}

bool Game::run()
{
    if (!init())
    {
        // No "Shutdown" and no saved settings after a failed start, but the
        // objects built so far are still let go.
        releaseObjects();
        return false;
    }

    sf::Clock running;
    unsigned long passes = 0;
    framesDrawn = 0;
    while (window.isOpen())
    {
        runFrame();
        ++passes;
        const int signalNumber = StopSignal::received();
        if (signalNumber != 0 && window.isOpen())
        {
            Debug::log<Game>(std::string("Closing on ") + StopSignal::name(signalNumber), LogLevel::Info);
            window.close();
        }
    }
    // How fast the game drew, which tells whether the frame-rate limit held;
    // a still screen rests through most passes without drawing.
    Debug::log<Game>("Drew " + std::to_string(framesDrawn) + " frames in " +
                         std::to_string(static_cast<int>(running.getElapsedTime().asMilliseconds())) + " ms (" +
                         std::to_string(passes) + " passes of the loop)",
                     LogLevel::Info);

    shutdown();
    return true;
}

void Game::runFrame()
{
    bool hadEvents = handleEvents();

    elapsed = frameTimer ? frameTimer() : clock.restart();
    deltaTime = elapsed.asSeconds();

    // Holding Escape closes the game on every screen, whether or not the
    // world steps this frame; the ring shows how far the hold has come.
    inputManager->checkEscape(deltaTime);
    const bool ringShown = inputManager->escapeProgress() >= ringFromProgress;
    if (ringShown || escapeRingDrawn)
        redrawRequested = true;
    const std::vector<MenuInput::Press> presses = inputManager->pollMenu();
    for (const MenuInput::Press& press : presses)
    {
        gameStateManager->handleGamepad(press);
        // The next press already goes to the screen this one asked for.
        gameStateManager->applyRequests();
    }
    // A gamepad press is input like any window event: a still screen shows its answer now.
    hadEvents = hadEvents || !presses.empty();
    advanceSimulation(deltaTime);
    if (needsDrawing(hadEvents, sinceDrawn.getElapsedTime(), sinceWindowCreated.getElapsedTime()))
    {
        interpolateSprites();
        render();
    }
    else
        rest();
}

bool Game::handleEvents()
{
    sf::Event event;
    bool hadEvents = false;
    while (window.pollEvent(event))
    {
        hadEvents = true;
        handleEvent(event);
    }
    // The gamepads' own events come from SDL, not from the window.
    return inputManager->pollGamepadEvents() || hadEvents;
}

void Game::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        window.close();
    else if (event.type == sf::Event::Resized)
        applyView();
    // A tap that starts and ends between two steps still reaches the players.
    inputManager->handleEvent(event);
    // Escape let go before it quit: the screens take it as a tap.
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape &&
        inputManager->escapeTapped())
        gameStateManager->escapeTapped();
    // The screens first: one may take a key for itself or end a wait for
    // one. The GUI gets what they did not use.
    if (!gameStateManager->handleEvent(event))
        gui->gui->handleEvent(event);
    // Carried out only now that nothing is handling the event: a button that
    // changes the screen is not removed while it is being pressed.
    gameStateManager->applyRequests();
}

bool Game::needsDrawing(bool hadEvents, sf::Time sinceLastDrawn, sf::Time sinceWindowMade) const
{
    const GameState* state = gameStateManager->current();
    return !state->isStill() || hadEvents || redrawRequested || state != drawnState ||
           sinceLastDrawn >= stillScreenRefresh || sinceWindowMade < newWindowSettling;
}

void Game::rest()
{
    // What play will need, made while nothing else happens.
    renderManager->prepareLayers(window);
    unsigned fps = settingsManager->getFps();
    sf::Time frame = sf::seconds(1.0f / static_cast<float>(fps > 0 ? fps : restingFps));
    // The clock was restarted at the start of this frame.
    sf::sleep(frame - clock.getElapsedTime());
}

int Game::advanceSimulation(float frameTime)
{
    physicsManager->accumulator += frameTime * session.speed;
    // Slowed down, a frame still may catch up by a step or more.
    const int mostSteps = std::max(1, static_cast<int>(static_cast<float>(maxStepsPerFrame) * session.speed));
    int steps = 0;
    while (physicsManager->accumulator >= stepTime - stepTolerance && steps < mostSteps)
    {
        stepSimulation();
        physicsManager->accumulator -= stepTime;
        ++steps;
    }
    // After a stall the game runs slower for a moment rather than catching
    // up all at once: the rest of the stall is dropped.
    if (physicsManager->accumulator >= stepTime - stepTolerance)
        physicsManager->accumulator = 0;
    return steps;
}

void Game::stepSimulation()
{
    // Also while paused: a still world is drawn where it stands.
    for (const auto& sprite : movingSprites)
        sprite->beginStep();
    // Keys let go during a pause still reach the players, who would otherwise
    // drift on after it.
    inputManager->update();
    StepInputs inputs = session.simulation.takeSeatInputs();
    // A paused game holds the world still. Online, the match steps the
    // world, going back and playing again what it predicted wrongly: the
    // events shown are those of the new step alone, once.
    const bool runsWorld = gameStateManager->current()->runsWorld();
    const bool onlineStep = runsWorld && session.isOnline();
    if (runsWorld)
    {
        if (!onlineStep && session.inProgress() && !session.isWatching())
            playBots(inputs);
        const bool stepped =
            onlineStep ? online.step(onlineInputs(inputs)) : session.inProgress() && session.advance(inputs);
        updateCosmetics(stepTime);
        if (stepped)
            effects.play(gameObjectManager->events);
    }
    if (!onlineStep)
        online.serve();
    gameStateManager->update(stepTime);
    // The next step already runs with the screen this one asked for.
    gameStateManager->applyRequests();
}

StepInputs Game::onlineInputs(const StepInputs& keys) const
{
    StepInputs seats;
    unsigned next = 0;
    for (unsigned seat = 0; seat < seats.size(); ++seat)
    {
        if ((online.localSeats >> seat & 1u) != 0 && next < keys.size())
            seats[seat] = keys[next++];
    }
    return seats;
}

void Game::playBots(StepInputs& inputs)
{
    // A new game takes the seats as the settings have them now.
    if (session.simulation.steps == 0)
    {
        std::array<BotSkill, BotView::seatCount> skills{};
        for (unsigned seat = 0; seat < skills.size(); ++seat)
            skills[seat] = settingsManager->getBotSkill(seat);
        bots.setSkills(skills);
        bots.restart(session.replay.seed);
    }
    // The bots hold their seats as keys would: the replay keeps what they held.
    bots.play(*gameObjectManager, physicsManager->bullets, inputs);
}

void Game::updateCosmetics(float stepLength)
{
    for (const auto& object : updateManager->objects)
    {
        if (!object->active)
            continue;
        for (const auto& component : object->components)
        {
            if (component->isCosmetic())
                component->update(stepLength);
        }
    }
}

void Game::interpolateSprites()
{
    // In debt the world is a hair ahead of the clock: drawn as it stands.
    float alpha = std::max(physicsManager->accumulator, 0.0f) / stepTime;
    for (const auto& sprite : movingSprites)
    {
        if (sprite->owner->active)
            sprite->interpolate(alpha);
    }
}

void Game::drawFrame(const std::vector<sf::IntRect>& guiAreas)
{
    // A shake moves the world a few pixels this way and that, dying away;
    // the screen's widgets stay where they are.
    const bool shaking = shakeLeft > 0;
    if (shaking)
    {
        static const sf::Vector2f offsets[] = {{9, -6}, {-8, 7}, {6, 8}, {-9, -5}, {7, -8}, {-6, 6}};
        const float strength = std::min(shakeLeft / shakeFadesOver, 1.0f);
        sf::View view = makeDesignView(window.getSize());
        view.move(offsets[framesDrawn % 6] * strength);
        window.setView(view);
    }
    renderManager->drawFrame(window, guiAreas);
    if (shaking)
        window.setView(makeDesignView(window.getSize()));
    if (renderManager->drawColliders)
    {
        for (const auto& body : renderManager->outlineList)
        {
            if (body->owner->active)
                drawColliderOutlines(window, *body);
        }
        drawBulletOutlines(window, physicsManager->bullets);
    }
    gui->gui->draw();
    drawEscapeRing();
}

void Game::drawEscapeRing()
{
    // A game put together without its input registry holds no Escape.
    const float progress = inputManager ? inputManager->escapeProgress() : 0;
    escapeRingDrawn = progress >= ringFromProgress;
    if (!escapeRingDrawn)
        return;
    HoldRing ring;
    ring.centre = sf::Vector2f(designWidth / 2.f, designHeight - 150.f);
    window.setView(makeDesignView(window.getSize()));
    ring.draw(window, progress);
}

void Game::render()
{
    const std::vector<sf::IntRect> guiAreas = areasOf(*gui->gui, window);
    // The ring over the screen is drawn whole, and so is the frame that takes
    // it away; so is a shaking world.
    const bool ringAround = escapeRingDrawn || (inputManager && inputManager->escapeProgress() >= ringFromProgress) ||
                            shakeLeft > 0 || shookLastFrame;
    shookLastFrame = shakeLeft > 0;
    shakeLeft -= static_cast<float>(deltaTime);
    const bool inParts = gameStateManager && !gameStateManager->current()->isStill() && !ringAround &&
                         !renderManager->drawColliders && framePresenter.canShowParts(window);
    std::vector<sf::IntRect> changed;
    if (inParts && sinceWholeFrame.getElapsedTime() < stillScreenRefresh &&
        framePresenter.showedLastFrameOf(window) && renderManager->drawChanges(window, guiAreas, changed))
    {
        gui->gui->draw();
        framePresenter.showParts(window, changed);
        ++framesInParts;
    }
    else
    {
        drawFrame(guiAreas);
        if (inParts)
        {
            // The whole window now and then: the screen may have lost what
            // lay under another window, which no event tells.
            framePresenter.showParts(window, {sf::IntRect(0, 0, static_cast<int>(window.getSize().x),
                                                          static_cast<int>(window.getSize().y))});
            sinceWholeFrame.restart();
        }
        else
        {
            window.display();
            // The back buffer holds nothing known after a swap.
            renderManager->forgetFrame();
            framePresenter.swapped();
        }
    }
    if (inParts)
    {
        const unsigned fps = settingsManager->getFps();
        if (fps > 0)
            sf::sleep(sf::seconds(1.0f / static_cast<float>(fps)) - sinceShown.getElapsedTime());
        sinceShown.restart();
    }
    ++framesDrawn;
    redrawRequested = false;
    drawnState = gameStateManager ? gameStateManager->current() : nullptr;
    sinceDrawn.restart();
}

void Game::shutdown()
{
    // A game left by closing the window ends here.
    session.finish();
    online.close();
    Debug::log<Game>("Shutdown", LogLevel::Info);
    settingsManager->save();
    releaseObjects();
    Debug::closeLogFile();
}

void Game::releaseObjects()
{
    // Objects and their components hold each other; clearing the lists
    // breaks the cycles so both are freed with the managers at exit.
    if (!gameObjectManager)
        return;
    for (const auto& object : gameObjectManager->objects)
        object->components.clear();
}
