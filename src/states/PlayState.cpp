#include "states/PlayState.hpp"

#include "assets/AssetFiles.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/Hexadecimal.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Texture.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/Event.hpp>

#include <array>

namespace
{

constexpr float screenWidth = designWidth;
constexpr float screenHeight = designHeight;
constexpr float portraitScale = 1.5f;
constexpr unsigned counterTextSize = 30;

enum class Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

struct CornerWidgets
{
    std::shared_ptr<gui::Picture> portrait;
    std::shared_ptr<gui::Label> label;
};

CornerWidgets buildCorner(Corner corner, const std::string& portraitFile)
{
    auto texture = std::make_shared<gui::Texture>();
    if (!texture->load(portraitFile))
        Debug::log<PlayState>("Couldn't load portrait at: " + portraitFile, LogLevel::Warning);
    auto portrait = gui::Picture::create(texture);
    sf::Vector2f size = portrait->getSize() * portraitScale;
    portrait->setSize(size);

    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    const sf::Vector2f portraitPosition(right ? screenWidth - size.x : 0, bottom ? screenHeight - size.y : 0);
    portrait->setPosition(portraitPosition.x, portraitPosition.y);

    auto label = gui::Label::create("");
    // The bottom counters sit above their portraits, measured by the empty
    // label's height before the text size is set.
    const float labelY = bottom ? portraitPosition.y - label->getSize().y - 30 : size.y + 10;
    if (right)
    {
        // Right-hand counters grow to the left from their top-right corner, so
        // they stay on screen.
        label->setOrigin(1, 0);
        label->setPosition(screenWidth - 10, labelY);
    }
    else
    {
        label->setPosition(10, labelY);
    }

    const auto& renderer = label->getRenderer();
    renderer->setBackgroundColor(sf::Color::Transparent);
    renderer->setBorderColor(sf::Color::Transparent);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    label->setHorizontalAlignment(right ? gui::Label::HorizontalAlignment::Right
                                        : gui::Label::HorizontalAlignment::Left);
    label->setTextSize(counterTextSize);
    renderer->setTextColor(sf::Color::White);
    label->setText("0");
    return {portrait, label};
}

void setPlayerControl(GameObjectManager& objects, PlayerController::Control control)
{
    for (const auto& player : objects.getPlayers())
    {
        if (auto controller = player->getComponent<PlayerController>())
            controller->control = control;
    }
}

} // namespace

const std::array<std::string, 4> PlayState::portraitFiles = {
    std::string("../assets/") + assetFiles::portraits[0],
    std::string("../assets/") + assetFiles::portraits[1],
    std::string("../assets/") + assetFiles::portraits[2],
    std::string("../assets/") + assetFiles::portraits[3],
};

bool PlayState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    startGame();

    auto& gui = *context->gui;
    gui.removeAllWidgets();

    const std::size_t playerCount = context->gameObjectManager->players.size();

    const std::array<CornerWidgets, 4> corners = {
        buildCorner(Corner::TopLeft, portraitFiles[0]),
        buildCorner(Corner::TopRight, portraitFiles[1]),
        buildCorner(Corner::BottomLeft, portraitFiles[2]),
        buildCorner(Corner::BottomRight, portraitFiles[3]),
    };
    topLeftLabel = corners[0].label;
    topRightLabel = corners[1].label;
    bottomLeftLabel = corners[2].label;
    bottomRightLabel = corners[3].label;

    // Only the corners of players in the game are shown.
    for (std::size_t i = 0; i < corners.size() && i < playerCount; ++i)
    {
        gui.add(corners[i].portrait, "");
        gui.add(corners[i].label, "");
    }
    return true;
}

void PlayState::startGame()
{
    // Fresh bindings for every game: the players register theirs again when
    // they are activated.
    context->inputManager->reset();

    // The same seed and the same inputs give the same game.
    const std::uint64_t seed = context->newGameSeed();
    context->gameObjectManager->gameRandom.seed(seed);
    Debug::log<PlayState>("Game seed " + hexadecimal(seed), LogLevel::Info);

    // Bullets too: activation parks them at rest and off, so no bullet of
    // the last game flies on or lends its speed to a volley of this one.
    std::vector<std::shared_ptr<GameObject>> playObjects;
    for (const auto& object : context->gameObjectManager->objects)
    {
        if (object->type & ObjectType::Play)
            playObjects.push_back(object);
    }
    for (const auto& object : playObjects)
        object->activate();
    context->gameObjectManager->nextBullet = 0;
    setPlayerControl(*context->gameObjectManager, PlayerController::Control::Play);
    context->soundManager->play(SoundEffect::GameStart);
}

void PlayState::covered()
{
    setPlayerControl(*context->gameObjectManager, PlayerController::Control::Hold);
}

void PlayState::uncovered()
{
    setPlayerControl(*context->gameObjectManager, PlayerController::Control::Play);
}

void PlayState::leave()
{
    setPlayerControl(*context->gameObjectManager, PlayerController::Control::None);
}

void PlayState::update(float /*deltaTime*/)
{
    if (!context)
        return;
    const auto players = context->gameObjectManager->getPlayers();

    // Over when no player is alive; without any player at all, over at once.
    allPlayersDead = true;
    for (const auto& player : players)
    {
        if (player->active)
        {
            allPlayersDead = false;
            break;
        }
    }

    if (allPlayersDead)
    {
        context->soundManager->play(SoundEffect::Results);
        context->gameStateManager->replace(ScreenId::Death);
    }

    if (players.empty())
        return;

    const std::array<std::shared_ptr<gui::Label>, 4> labels = {topLeftLabel, topRightLabel, bottomLeftLabel,
                                                               bottomRightLabel};
    for (std::size_t i = 0; i < players.size() && i < labels.size(); ++i)
    {
        if (auto score = players[i]->getComponent<ScoreComponent>())
            labels[i]->setText(std::to_string(score->score));
    }
}

bool PlayState::handleEvent(const sf::Event& event)
{
    // Nobody plays on in a window that is not in front.
    if (event.type == sf::Event::LostFocus)
        return menuCommand(MenuCommand::Pause);
    return GameState::handleEvent(event);
}

bool PlayState::menuCommand(MenuCommand command)
{
    if (command != MenuCommand::Pause || !context)
        return false;
    context->gameStateManager->push(ScreenId::Pause);
    return true;
}
