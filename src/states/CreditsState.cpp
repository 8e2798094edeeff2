/*
 * Shows one picture and one button that leads back to the main menu. The base init must run first,
 * because it stores the context and switches every object off, the picture included. The button
 * and the Back command both end in backToMainMenu, which only queues the change of screen.
 */
#include "states/CreditsState.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"

bool CreditsState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    auto& gui = *context->gui;
    gui.removeAllWidgets();

    // Only the picture is on: the jukebox is off here, and the track that is
    // playing simply goes on by itself.
    if (auto picture = context->gameObjectManager->findObject(assetFiles::creditsScreen.key))
        picture->setActive(true);

    auto* assets = context->assetManager;
    gui.add(createScreenButton(*assets->getGuiTexture(assetFiles::backButton.key),
                               *assets->getGuiTexture(assetFiles::backButtonHover.key), {50, 50}, screenButtonSize,
                               *context->soundManager, [this] { backToMainMenu(); }),
            "");
    // The base's Press acts on the focused widget, so the button gets the focus at once.
    gui.focusFirst();
    return true;
}

bool CreditsState::menuCommand(MenuCommand command)
{
    return command == MenuCommand::Back ? backToMainMenu() : GameState::menuCommand(command);
}

bool CreditsState::isStill() const
{
    return true;
}
