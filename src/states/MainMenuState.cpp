#include "states/MainMenuState.hpp"

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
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

#include <functional>
#include <utility>

namespace
{
// The buttons sit in one column centred on x = 960.
constexpr float buttonColumnX = 863;
} // namespace

bool MainMenuState::init(Game& game)
{
    GameState::init(game);
    for (const auto& object : game.gameObjectManager->objects)
    {
        if (object->type & ObjectType::Menu)
            object->setActive(true);
    }

    auto& gui = *getGuiContext().gui;
    gui.removeAllWidgets();

    auto* assets = game.assetManager;
    auto* states = game.gameStateManager;
    auto* window = &game.window;
    const auto columnButton = [&](const AssetFile& picture, const AssetFile& hover, float y,
                                  std::function<void()> onPress) {
        return createScreenButton(*assets->getGuiTexture(picture.key), *assets->getGuiTexture(hover.key),
                                  {buttonColumnX, y}, screenButtonSize, *game.soundManager, std::move(onPress));
    };
    auto play = columnButton(assetFiles::playButton, assetFiles::playButtonHover, 450,
                             [states] { states->changeState("PlayState"); });
    auto options = columnButton(assetFiles::optionsButton, assetFiles::optionsButtonHover, 600,
                                [states] { states->changeState("OptionsState"); });
    auto credits = columnButton(assetFiles::creditsButton, assetFiles::creditsButtonHover, 750,
                                [states] { states->changeState("CreditsState"); });
    // The game outlives every screen it shows, and its window with it.
    auto quit = columnButton(assetFiles::quitButton, assetFiles::quitButtonHover, 900, [window] { window->close(); });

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
