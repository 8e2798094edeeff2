#include "core/Game.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "core/Debug.hpp"
#include "core/GuiContext.hpp"
#include "gui/Gui.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/RenderManager.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/MainMenuState.hpp"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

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
// How often a still screen without a frame-rate limit looks for events.
constexpr unsigned restingFps = 60;
} // namespace

bool Game::init()
{
    if (!Debug::openLogFile())
        return false;

    settingsManager = SettingsManager::getInstance();
    if (!settingsManager->load())
        return false;
    // Decodes while the window and the graphics driver come up.
    AssetManager::decodeFirstScreenAhead();

    createWindow();

    gui = &getGuiContext();
    gui->window = &window;
    gui->gui = std::make_shared<gui::Gui>();
    gui->gui->setTarget(window);
    // Without the font no label, counter or key name would show.
    if (!gui->gui->setFont(guiFontPath))
    {
        Debug::log<Game>("Couldn't load font at: " + guiFontPath, LogLevel::Error);
        return false;
    }

    gameObjectManager = GameObjectManager::getInstance();

    inputManager = InputManager::getInstance();
    if (!inputManager->init())
        return false;

    physicsManager = PhysicsManager::getInstance();
    renderManager = RenderManager::getInstance();
    updateManager = UpdateManager::getInstance();

    assetManager = AssetManager::getInstance();
    if (!assetManager->init(*this))
        return false;

    // Inactive objects are initialised too: every object exists from here on.
    for (const auto& object : gameObjectManager->objects)
    {
        for (const auto& component : object->components)
        {
            if (!component->init())
                return false;
        }
    }

    gameStateManager = GameStateManager::getInstance();
    gameStateManager->game = this;
    gameStateManager->current = gameStateManager->mainMenuState;
    return gameStateManager->current->init(*this);
}

void Game::createWindow()
{
    sf::Uint32 style = settingsManager->getFullscreen() ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(sf::VideoMode(settingsManager->getWidth(), settingsManager->getHeight(), 32), "Ostrel", style,
                  sf::ContextSettings());
    setWindowIcon();
    // Re-creating a window drops its frame-rate limit, so it is set every time.
    window.setFramerateLimit(settingsManager->getFps());
    sinceWindowCreated.restart();
}

void Game::setWindowIcon()
{
    // Without its icon the game still plays; the desktop shows its default.
    if (windowIcon.getSize().x == 0 && !windowIcon.loadFromFile(windowIconPath))
    {
        Debug::log<Game>("Couldn't load window icon at: " + windowIconPath, LogLevel::Warning);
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

    while (window.isOpen())
        runFrame();

    shutdown();
    return true;
}

void Game::runFrame()
{
    sf::Event event;
    bool hadEvents = false;
    while (window.pollEvent(event))
    {
        hadEvents = true;
        if (event.type == sf::Event::Closed)
            window.close();
        else if (event.type == sf::Event::Resized)
            window.setView(sf::View(sf::FloatRect(0, 0, static_cast<float>(event.size.width),
                                                  static_cast<float>(event.size.height))));
        gui->gui->handleEvent(event);
    }

    elapsed = clock.restart();
    deltaTime = elapsed.asSeconds();

    inputManager->update();
    stepPhysics(deltaTime);
    updateObjects(deltaTime);
    gameStateManager->current->update(deltaTime);
    if (needsDrawing(hadEvents, sinceDrawn.getElapsedTime(), sinceWindowCreated.getElapsedTime()))
        render();
    else
        rest();
}

bool Game::needsDrawing(bool hadEvents, sf::Time sinceLastDrawn, sf::Time sinceWindowMade) const
{
    const GameState* state = gameStateManager->current.get();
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

void Game::stepPhysics(float frameTime)
{
    // The step is the frame's own length, so the first frame runs none.
    physicsManager->accumulator += frameTime;
    while (physicsManager->accumulator > frameTime)
    {
        physicsManager->step(frameTime);
        physicsManager->accumulator -= frameTime;
    }
}

void Game::updateObjects(float frameTime)
{
    for (const auto& object : updateManager->objects)
    {
        // Read once: a component that switches its object off does not stop
        // the object's later components this frame.
        if (!object->active)
            continue;
        for (const auto& component : object->components)
            component->update(frameTime);
    }
}

void Game::render()
{
    window.clear(sf::Color(0, 0, 0, 255));
    renderManager->draw(window);
    if (renderManager->drawColliders)
    {
        for (const auto& body : renderManager->outlineList)
        {
            if (body->owner->active)
                Debug::drawColliders(window, body);
        }
    }
    gui->gui->draw();
    window.display();
    redrawRequested = false;
    drawnState = gameStateManager ? gameStateManager->current.get() : nullptr;
    sinceDrawn.restart();
}

void Game::shutdown()
{
    Debug::log<Game>("Shutdown", LogLevel::Info);
    settingsManager->save();
    releaseObjects();
    if (Debug::logFile.is_open())
        Debug::logFile.close();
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
