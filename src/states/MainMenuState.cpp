#include "states/MainMenuState.hpp"

#include "assets/AssetFiles.hpp"
#include "core/Game.hpp"
#include "core/GuiContext.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"

namespace
{
const sf::Vector2f buttonSize(194, 96);
// The buttons sit in one column centred on x = 960.
constexpr float buttonColumnX = 863;
} // namespace

bool MainMenuState::init(Game& game)
{
    GameState::init(game);
    for (const auto& object : GameObjectManager::getInstance()->objects)
    {
        if (object->type & ObjectType::Menu)
            object->setActive(true);
    }

    auto& gui = *getGuiContext().gui;
    gui.removeAllWidgets();

    auto* states = GameStateManager::getInstance();
    auto play = createScreenButton(assetFiles::playButton.key, assetFiles::playButtonHover.key, {buttonColumnX, 450}, buttonSize,
                                   [states] { states->changeState("PlayState"); });
    auto options = createScreenButton(assetFiles::optionsButton.key, assetFiles::optionsButtonHover.key, {buttonColumnX, 600}, buttonSize,
                                      [states] { states->changeState("OptionsState"); });
    auto credits = createScreenButton(assetFiles::creditsButton.key, assetFiles::creditsButtonHover.key, {buttonColumnX, 750}, buttonSize,
                                      [states] { states->changeState("CreditsState"); });
    auto quit = createScreenButton(assetFiles::quitButton.key, assetFiles::quitButtonHover.key, {buttonColumnX, 900}, buttonSize,
                                   [states] { states->game->window.close(); });

    gui.add(play, "");
    gui.add(options, "");
    gui.add(credits, "");
    gui.add(quit, "");
    gui.focusFirst();
    return true;
}

bool MainMenuState::isStill() const
{
    return true;
}
