#include "states/CreditsState.hpp"

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"

bool CreditsState::init(Game& game)
{
    GameState::init(game);
    auto& gui = *getGuiContext().gui;
    gui.removeAllWidgets();

    // Only the picture is on: the jukebox is off here, and the track that is
    // playing simply goes on by itself.
    if (auto picture = game.gameObjectManager->findObject(assetFiles::creditsScreen.key))
        picture->setActive(true);

    auto* assets = game.assetManager;
    auto* states = game.gameStateManager;
    gui.add(createScreenButton(*assets->getGuiTexture(assetFiles::backButton.key),
                               *assets->getGuiTexture(assetFiles::backButtonHover.key), {50, 50}, screenButtonSize,
                               *game.soundManager, [states] { states->changeState("MainMenuState"); }),
            "");
    gui.focusFirst();
    return true;
}

void CreditsState::menuCommand(MenuCommand command)
{
    if (command != MenuCommand::Back)
        GameState::menuCommand(command);
    else if (game)
        game->gameStateManager->changeState("MainMenuState");
}

bool CreditsState::isStill() const
{
    return true;
}
