#include "states/PauseState.hpp"

#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenParts.hpp"

#include <SFML/Graphics/Text.hpp>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/Event.hpp>

namespace
{
const sf::Vector2f screenSize(designWidth, designHeight);
const sf::Vector2f buttonSize(320, 84);
constexpr float buttonX = (designWidth - 320) / 2.f;
} // namespace

bool PauseState::init(const ScreenContext& screenContext)
{
    // Not the base's init: every object stays as the game left it.
    context = &screenContext;
    auto& gui = *context->gui;

    // A dim veil over the whole play screen, which also keeps the mouse off
    // what lies beneath.
    auto veil = gui::Label::create("Paused");
    veil->setSize(screenSize);
    veil->setTextSize(110);
    veil->getRenderer()->setTextStyle(sf::Text::Bold);
    veil->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    veil->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    veil->getRenderer()->setPadding(0, 300, 0, 0);
    veil->getRenderer()->setBackgroundColor(sf::Color(8, 12, 30, 190));
    veil->getRenderer()->setBorderColor(sf::Color::Transparent);
    veil->getRenderer()->setTextColor(screenParts::highlight);

    auto* states = context->gameStateManager;
    auto resumeButton =
        createTextButton("Resume", {buttonX, 500}, buttonSize, *context->soundManager, [this] { resume(); });
    auto menuButton = createTextButton("Main menu", {buttonX, 620}, buttonSize, *context->soundManager,
                                       [states] { states->replace(ScreenId::MainMenu); });

    // The main menu's plate under its buttons.
    auto plate = screenParts::createFrame({buttonX - 40, 460}, {buttonSize.x + 80, 284});
    overlay = {veil, plate, resumeButton, menuButton};
    for (const auto& widget : overlay)
        gui.add(widget, "");
    gui.setFocusedWidget(resumeButton);
    Debug::log<PauseState>("Paused", LogLevel::Info);
    context->soundManager->play(SoundEffect::Pause);
    return true;
}

void PauseState::update(float deltaTime)
{
    if (!context)
        return;
    auto jukebox = context->gameObjectManager->findObject("Jukebox");
    if (jukebox && jukebox->active)
    {
        if (auto audio = jukebox->getComponent<AudioComponent>())
            audio->update(deltaTime);
    }
}

bool PauseState::handleEvent(const sf::Event& event)
{
    GameState::handleEvent(event);
    // The keys and the focus are the overlay's alone; the mouse and the
    // window's size go on to its buttons.
    return event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased ||
           event.type == sf::Event::LostFocus || event.type == sf::Event::GainedFocus;
}

bool PauseState::handleGamepad(const MenuInput::Press& press)
{
    GameState::handleGamepad(press);
    return true;
}

bool PauseState::menuCommand(MenuCommand command)
{
    if (command != MenuCommand::Pause && command != MenuCommand::Back)
        return GameState::menuCommand(command);
    resume();
    return true;
}

void PauseState::resume()
{
    // Before the first pause there is no game to go back to.
    if (context)
        context->gameStateManager->pop();
}

void PauseState::leave()
{
    for (const auto& widget : overlay)
        context->gui->remove(widget);
    overlay.clear();
    Debug::log<PauseState>("Pause over", LogLevel::Info);
    context->soundManager->play(SoundEffect::Resume);
}
