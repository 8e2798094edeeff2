#include "states/CreditsState.hpp"

#include "assets/AssetFiles.hpp"
#include "core/GuiContext.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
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
    if (auto picture = GameObjectManager::getInstance()->findObject(assetFiles::creditsScreen.key))
        picture->setActive(true);

    auto* states = GameStateManager::getInstance();
    gui.add(createScreenButton(assetFiles::backButton.key, assetFiles::backButtonHover.key, {50, 50}, {194, 96},
                               [states] { states->changeState("MainMenuState"); }),
            "");
    gui.focusFirst();
    return true;
}

void CreditsState::menuCommand(MenuCommand command)
{
    if (command == MenuCommand::Back)
        GameStateManager::getInstance()->changeState("MainMenuState");
    else
        GameState::menuCommand(command);
}

bool CreditsState::isStill() const
{
    return true;
}
