// The level picker on the real start-up, in the test's own process: what
// its cards do, and which one has the focus.
#include "app/GuiContext.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "input/SettingsManager.hpp"
#include "states/LevelPickerState.hpp"
#include "support/ScreenChecks.hpp"
#include "support/StartedGame.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class LevelPickerStateTest : public StartedGame
{
protected:
    // The cards in the order they were added, then the Back button.
    std::vector<std::shared_ptr<gui::BitmapButton>> buttons() const
    {
        // The order of the widgets is kept and other kinds are skipped, so the tests can find a
        // card by its index: card i belongs to level i, Random is second from last and Back is
        // last.
        std::vector<std::shared_ptr<gui::BitmapButton>> found;
        for (const auto& widget : game->gui->gui->getWidgets())
        {
            if (auto button = std::dynamic_pointer_cast<gui::BitmapButton>(widget))
                found.push_back(button);
        }
        return found;
    }
};

} // namespace

TEST_F(LevelPickerStateTest, TheSettingsLevelHasTheFocusAndChoosingAnotherSavesItAndPlaysIt)
{
    // The inner call sets the player count, and the outer one adds the level to the text that
    // results.
    start(withSetting(withSetting(defaultSettingsText(), "players", "2"), "level", "ring.tmx"));
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::LevelPicker);
    const auto& levels = states->levelPickerState->levels;
    const auto cards = buttons();
    // Every level, Random and Back.
    ASSERT_EQ(cards.size(), levels.size() + 2);
    // The search relies on ring.tmx being among the levels. The index it stops at is also that of
    // the level's card.
    std::size_t ring = 0;
    while (levels[ring].file != "ring.tmx")
        ++ring;
    EXPECT_EQ(game->gui->gui->getFocusedWidget(), cards[ring]);

    // Emitting the signal stands in for a click. The change of screen is only requested by it and
    // takes place in applyRequests, so the checks must come after that call.
    cards[2]->onPress.emit();
    states->applyRequests();
    EXPECT_TRUE(states->isCurrent(LevelPickerState::nextScreen));
    EXPECT_EQ(SettingsManager::getInstance()->getLevel(), levels[2].file);
    EXPECT_EQ(game->session.mapFile, levels[2].file);
}

TEST_F(LevelPickerStateTest, RandomPlaysAPlayableLevelAndLeavesTheSettingAsItWas)
{
    start(withSetting(defaultSettingsText(), "players", "2"));
    auto* states = GameStateManager::getInstance();
    // The choice is random, so one round could pass by luck; each of the four opens the picker
    // again and takes fresh buttons.
    for (int round = 0; round < 4; ++round)
    {
        enter(ScreenId::LevelPicker);
        const auto cards = buttons();
        // With five levels there are seven buttons: index 5 is Random and index 6 is Back.
        cards[cards.size() - 2]->onPress.emit();
        states->applyRequests();
        ASSERT_TRUE(states->isCurrent(LevelPickerState::nextScreen));
        bool offered = false;
        for (const Level& level : states->levelPickerState->levels)
            offered = offered || (level.playable() && level.file == game->session.mapFile);
        EXPECT_TRUE(offered) << game->session.mapFile;
        EXPECT_EQ(SettingsManager::getInstance()->getLevel(), "");
    }
}
