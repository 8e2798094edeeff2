/*
 * Builds the title screen in one go: init wakes the scene's menu objects, empties the gui and adds
 * a column of picture buttons. Play, Options and Credits replace the screen, Play leading to Join,
 * and Quit runs the callable that the context supplies. The screen keeps nothing in members, as
 * the button callbacks carry what they need.
 */
#include "states/MainMenuState.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"

#include <functional>
#include <utility>

namespace
{
// The buttons sit in one column centred on x = 960.
constexpr float buttonColumnX = 863;
} // namespace

bool MainMenuState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    for (const auto& object : context->gameObjectManager->objects)
    {
        if (object->type & ObjectType::Menu)
            object->setActive(true);
    }

    auto& gui = *context->gui;
    gui.removeAllWidgets();

    auto* assets = context->assetManager;
    auto* states = context->gameStateManager;
    // This helper may capture by reference because it is used within init alone; the callbacks
    // given to the buttons outlive init, so they capture the manager's pointer by value.
    const auto columnButton = [&](const AssetFile& picture, const AssetFile& hover, float y,
                                  std::function<void()> onPress) {
        return createScreenButton(*assets->getGuiTexture(picture.key), *assets->getGuiTexture(hover.key),
                                  {buttonColumnX, y}, screenButtonSize, *context->soundManager, std::move(onPress));
    };
    auto play = columnButton(assetFiles::playButton, assetFiles::playButtonHover, 450,
                             [states] { states->replace(ScreenId::Join); });
    auto options = columnButton(assetFiles::optionsButton, assetFiles::optionsButtonHover, 600,
                                [states] { states->replace(ScreenId::Options); });
    auto credits = columnButton(assetFiles::creditsButton, assetFiles::creditsButtonHover, 750,
                                [states] { states->replace(ScreenId::Credits); });
    auto quit = columnButton(assetFiles::quitButton, assetFiles::quitButtonHover, 900, context->quit);

    gui.add(play, "");
    gui.add(options, "");
    gui.add(credits, "");
    gui.add(quit, "");
    // Comes after the buttons are added, so there is a widget to take the focus.
    gui.focusFirst();
    return true;
}

bool MainMenuState::isStill() const
{
    return true;
}
