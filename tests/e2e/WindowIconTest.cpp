// The game's icon on its window: from the first window on, on the window the
// fullscreen switch makes, and a game that still plays without it.
#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WindowIcon.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace
{

// Relative to the assets folder, which is why the expected warning in the last test puts
// "../assets/" in front of it.
const std::string iconAsset = assetFiles::iconFile(assetFiles::windowIconSize);
const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
const sf::Vector2i fullscreenBox(684, 324);
// Ends at x = 800, left of the menu's buttons, so the bare background picture can match it
// exactly.
const sf::IntRect menuSample(0, 250, 800, 300);
// The strip from y = 880 to 1080, below the option widgets, whose state would otherwise spoil an
// exact match.
const sf::IntRect optionsSample(0, 880, 1920, 200);

// The sizes are compared first, so the rectangle built from the first image also fits the second
// when the pixels are counted.
bool sameImage(const sf::Image& first, const sf::Image& second)
{
    return first.getSize() == second.getSize() &&
           countDifferences(first, second,
                            sf::IntRect(0, 0, static_cast<int>(first.getSize().x), static_cast<int>(first.getSize().y)),
                            0) == 0;
}

class WindowIconTest : public ::testing::Test
{
protected:
    // Only prepares the files; the process starts in runGame, which leaves a test room to change
    // the tree in between.
    void startGame(const std::string& settings)
    {
        tree = std::make_unique<GameTree>(settings);
    }

    void runGame()
    {
        game = std::make_unique<GameProcess>(*tree, display);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return shows("Screens/Mainscreen.png", menuSample); }, 10s))
            << game->standardError();
    }

    // A single differing pixel in the area makes this false, so it needs a sample with nothing
    // drawn over the picture.
    bool shows(const std::string& picture, const sf::IntRect& area)
    {
        return countDifferences(game->screenshot(), loadStagedAsset(picture), area) == 0;
    }

    // Asks for the window on each call, so after the switch it reads the new window's icon.
    sf::Image icon()
    {
        return readWindowIcon(display.name(), game->window());
    }

    // Members are destroyed in reverse order: the game goes before the tree and the display it was
    // given.
    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
};

} // namespace

TEST_F(WindowIconTest, EveryWindowTheGameCreatesCarriesItsIcon)
{
    startGame(defaultSettingsText());
    runGame();
    const sf::Image expected = loadStagedAsset(iconAsset);
    ASSERT_EQ(expected.getSize().x, static_cast<unsigned>(assetFiles::windowIconSize));
    EXPECT_TRUE(sameImage(icon(), expected));

    // The fullscreen switch on the options screen makes a new window.
    game->click(optionsButton.x, optionsButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return shows("Screens/Options.png", optionsSample); }, 5s));
    // Taken before the click, since a changed id is what tells the new window from the old one.
    const unsigned long firstWindow = game->window();
    game->click(fullscreenBox.x, fullscreenBox.y);
    ASSERT_TRUE(waitUntil([&] { return game->findWindow(5s) != firstWindow; }, 10s));
    // The icon follows the new window's creation.
    EXPECT_TRUE(waitUntil([&] { return sameImage(icon(), expected); }, 5s));

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
}

TEST_F(WindowIconTest, WithoutTheIconTheGameWarnsAndPlays)
{
    startGame(defaultSettingsText());
    // Must come before runGame, so that the file is already gone when the process starts.
    tree->removeAsset(iconAsset);
    runGame();
    // A window without an icon reads as an image of 0 x 0.
    EXPECT_EQ(icon().getSize(), sf::Vector2u(0, 0));
    ASSERT_TRUE(startMatchFromMenu(*game, playButton));
    game->moveMouse(restingMouse.x, restingMouse.y);
    EXPECT_TRUE(waitUntil([this] { return !shows("Screens/Mainscreen.png", menuSample); }, 5s));
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    // Read after the exit, so that the lines written while closing are included.
    const std::string log = tree->readLog();
    EXPECT_NE(log.find("[WARNING][Game]Couldn't load window icon at: ../assets/" + iconAsset), std::string::npos)
        << log;
    EXPECT_NE(log.find("Shutdown"), std::string::npos) << log;
}
