// Sound effects, the dash gauge and the particles, played as a person would:
// keys and clicks against the real game, its sound read back from the WAV
// file OpenAL's wave writer records, its screen from screenshots.
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/WavFile.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Without a facing its bullets lie where it fires them: a mine every ten seconds.
std::string mineSpawner(int id, int x, int y)
{
    return "  <object id=\"" + std::to_string(id) + "\" name=\"Spawner\" type=\"Spawner\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"16\" height=\"16\"/>\n";
}

const sf::Vector2i restingMouse(5, 1075);
const sf::Vector2i playButton(960, 498);
const sf::Vector2i optionsButton(960, 648);
const sf::Vector2i creditsButton(960, 798);
const sf::Vector2i backButton(147, 98);
const sf::IntRect menuSample(0, 250, 800, 300);
const sf::IntRect optionsSample(0, 880, 1920, 200);
// The effects row: label, slider from x = 415 to 615, value at its right.
const sf::IntRect effectsRow(200, 600, 500, 48);
// The row's value, right of the slider: the one part that the hover and
// focus looks of the plate and the thumb leave alone.
const sf::IntRect effectsValue(625, 600, 75, 48);
const sf::Vector2i effectsSlider(515, 624);

// The music at 30 never rises above this; every effect but the shot does.
constexpr float musicCeiling = 0.3f;

std::string settingsWith(int players, int volume, int effects)
{
    return withSetting(withSetting(withSetting(defaultSettingsText(), "players", std::to_string(players)), "volume",
                                   std::to_string(volume)),
                       "effects", std::to_string(effects));
}

// The recording, read as it grows.
class Recording
{
public:
    explicit Recording(const GameTree& tree) : tree(tree) {}

    std::size_t frames()
    {
        if (!wav.load(tree.audioPath()) || wav.channels == 0)
            return 0;
        return wav.samples.size() / wav.channels;
    }

    double milliseconds(std::size_t frameCount) const
    {
        return 1000.0 * static_cast<double>(frameCount) / wav.sampleRate;
    }

    std::size_t framesFor(std::chrono::milliseconds time) const
    {
        return static_cast<std::size_t>(time.count()) * wav.sampleRate / 1000;
    }

    // Waits until the recording holds the time after the frame.
    bool waitPast(std::size_t frame, std::chrono::milliseconds time)
    {
        return waitUntil([&] { return frames() > 0 && frames() >= frame + framesFor(time); }, 15s);
    }

    // The loudest sample of the frames, over every channel.
    float peak(std::size_t from, std::size_t to) const
    {
        float loudest = 0;
        to = std::min(to, wav.samples.size() / wav.channels);
        for (std::size_t i = from * wav.channels; i < to * wav.channels; ++i)
            loudest = std::max(loudest, std::fabs(wav.samples[i]));
        return loudest;
    }

    // The first frame at or after `from`, and before `from` plus the window,
    // of a 5 ms stretch louder than twice the loudest of the half second
    // before `from` and than the music can be: a transient above the
    // music's level at that moment. Nothing when there is none.
    std::optional<std::size_t> transientAfter(std::size_t from, std::chrono::milliseconds window) const
    {
        const std::size_t stretch = framesFor(5ms);
        const std::size_t before = framesFor(500ms);
        const float level = peak(from > before ? from - before : 0, from);
        const float threshold = std::max(2 * level, musicCeiling);
        const std::size_t end = from + framesFor(window);
        for (std::size_t start = from; start + stretch <= end; start += stretch)
        {
            if (peak(start, start + stretch) > threshold)
                return start;
        }
        return std::nullopt;
    }

    WavFile wav;

private:
    const GameTree& tree;
};

class GameFeelTest : public ::testing::Test
{
protected:
    void startGame(const std::string& settings, const std::string& map = "")
    {
        tree = std::make_unique<GameTree>(settings);
        if (!map.empty())
            tree->writeAsset("Maps/topdowntest01.tmx", map);
        game = std::make_unique<GameProcess>(*tree, display);
        recording = std::make_unique<Recording>(*tree);
        game->findWindow();
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s)) << game->standardError();
    }

    bool showsMainMenu()
    {
        return countDifferences(game->screenshot(), loadStagedAsset("Screens/Mainscreen.png"), menuSample) == 0;
    }

    bool showsOptions()
    {
        return countDifferences(game->screenshot(), loadStagedAsset("Screens/Options.png"), optionsSample) == 0;
    }

    void pressPlay()
    {
        ASSERT_TRUE(startMatchFromMenu(*game, playButton));
        game->moveMouse(restingMouse.x, restingMouse.y);
        ASSERT_TRUE(waitUntil([this] { return !showsMainMenu(); }, 5s));
    }

    // Lets the start-of-game fanfare (or whatever else played) die away.
    void settle()
    {
        std::size_t now = recording->frames();
        ASSERT_TRUE(recording->waitPast(now, 1500ms));
    }

    // Runs the input and returns how long after the recording's end at that
    // moment the effect's transient came: at most that long after the input
    // reached the game (the input went out after that moment, and the
    // recording only lags behind). Nothing when there was no transient.
    std::optional<double> effectDelay(const char* what, const std::function<void()>& input)
    {
        const std::size_t before = recording->frames();
        input();
        EXPECT_TRUE(recording->waitPast(before, 1500ms));
        auto transient = recording->transientAfter(before, 1000ms);
        if (!transient)
        {
            std::cout << what << ": no transient within 1 s" << std::endl;
            return std::nullopt;
        }
        const double delay = recording->milliseconds(*transient - before);
        std::cout << what << ": transient at most " << delay << " ms after the input" << std::endl;
        ::testing::Test::RecordProperty(std::string(what) + " delay in ms", static_cast<int>(std::lround(delay)));
        return delay;
    }

    // Holds the key until the screen shows the players moving.
    void startWalking(const char* key, const sf::Image& still)
    {
        game->keyDown(key);
        const sf::IntRect field(0, 230, 1920, 590);
        const sf::IntRect resting = litBounds(still, field);
        ASSERT_TRUE(waitUntil([&] { return litBounds(game->screenshot(), field) != resting; }, 5s));
    }

    XvfbDisplay display;
    std::unique_ptr<GameTree> tree;
    std::unique_ptr<GameProcess> game;
    std::unique_ptr<Recording> recording;
};

// How late an effect may come after its input and still count as its
// answer. The figures themselves are printed (about 25 to 90 ms in a Release
// build); a bound tight enough to show them would fail on a slow machine, and
// the unit tests already pin that each sound starts in the step of its event.
constexpr double latestEffect = 1000;

} // namespace

TEST_F(GameFeelTest, ADashAHitAndAMenuPressEachSoundAboveTheMusic)
{
    // Player 1 beside a lone mine layer, player 2 far away so the game goes on.
    // Level with the mine, so a slow frame's long step cannot carry the
    // player past it.
    // A fixed seed: the lone spawner must not aim its shot at player 1.
    startGame(withSetting(settingsWith(2, 30, 100), "seed", "1"),
              mapWith(playerObject(1, 0, "Player/black.png", 600, 524) +
                                                playerObject(2, 1, "Player/white.png", 1500, 200) +
                                                mineSpawner(3, 716, 524)));

    // The menu press: hover first and let the hover's blip pass.
    game->moveMouse(creditsButton.x, creditsButton.y);
    settle();
    // A button fires when the mouse button goes up.
    game->mouseDown(creditsButton.x, creditsButton.y);
    auto press = effectDelay("menu press", [this] { game->mouseUp(creditsButton.x, creditsButton.y); });
    ASSERT_TRUE(press);
    EXPECT_LE(*press, latestEffect);
    game->click(backButton.x, backButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 5s));

    pressPlay();
    // The lone spawner's first mine, then ten quiet seconds before its next
    // volley: no shot mixes in with the dash and the hit.
    const sf::IntRect mine(700, 510, 50, 50);
    ASSERT_TRUE(waitUntil([&] { return litBounds(game->screenshot(), mine).width > 0; }, 15s));
    settle();

    // The dash: player 2, far from the mine, dashes left.
    startWalking("Left", game->screenshot());
    auto dashed = effectDelay("dash", [this] { game->keyDown("Shift_R"); });
    game->keyUp("Shift_R");
    game->keyUp("Left");
    ASSERT_TRUE(dashed);
    EXPECT_LE(*dashed, latestEffect);

    // The hit: player 1 walks right into the mine. The last screenshot that
    // still shows the player was taken before it died (less one frame the
    // screen lags behind), so the hit's effect came at most that long after
    // the death.
    settle();
    const std::size_t walking = recording->frames();
    game->keyDown("d");
    std::size_t lastAlive = walking;
    sf::Image burst;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::size_t now = recording->frames();
            burst = game->screenshot();
            // Alive while its dash gauge shows under it.
            if (pixelsNear(burst, sf::IntRect(560, 500, 300, 160), gaugeReady) > 100)
            {
                lastAlive = now;
                return false;
            }
            return true;
        },
        5s));
    game->keyUp("d");
    keepScreenshot(burst, "hit-burst");
    ASSERT_TRUE(recording->waitPast(lastAlive, 1500ms));
    // A slow frame may start the sound before the screen shows the death:
    // the transient is looked for from the start of the walk.
    auto hit = recording->transientAfter(walking, std::chrono::milliseconds(static_cast<long>(
                                                      recording->milliseconds(lastAlive - walking))) + 1000ms);
    ASSERT_TRUE(hit) << "no transient for the hit";
    const double hitDelay = recording->milliseconds(*hit) - recording->milliseconds(lastAlive) + 1000.0 / 60;
    std::cout << "hit: transient at most " << hitDelay << " ms after the player died" << std::endl;
    RecordProperty("hit delay in ms", static_cast<int>(std::lround(hitDelay)));
    EXPECT_LE(hitDelay, latestEffect);
}

TEST_F(GameFeelTest, EffectsAtZeroAreSilentWhileTheMusicPlaysOn)
{
    startGame(settingsWith(1, 30, 0), mapWith(playerObject(1, 0, "Player/black.png", 300, 500)));
    game->moveMouse(creditsButton.x, creditsButton.y);
    settle();
    game->mouseDown(creditsButton.x, creditsButton.y);
    auto press = effectDelay("menu press at effects 0", [this] { game->mouseUp(creditsButton.x, creditsButton.y); });
    EXPECT_FALSE(press);
    game->click(backButton.x, backButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 5s));

    pressPlay();
    settle();
    startWalking("d", game->screenshot());
    const std::size_t before = recording->frames();
    auto dashed = effectDelay("dash at effects 0", [this] { game->keyDown("Shift_L"); });
    game->keyUp("Shift_L");
    game->keyUp("d");
    EXPECT_FALSE(dashed);
    // The music is still there.
    EXPECT_GT(recording->peak(before, recording->frames()), 0.02f);
}

TEST_F(GameFeelTest, MusicAtZeroLeavesTheEffects)
{
    startGame(settingsWith(1, 0, 70), mapWith(playerObject(1, 0, "Player/black.png", 300, 500)));
    pressPlay();
    settle();
    const std::size_t quiet = recording->frames();
    EXPECT_LT(recording->peak(quiet - recording->framesFor(500ms), quiet), 0.001f) << "the music should be off";

    startWalking("d", game->screenshot());
    auto dashed = effectDelay("dash at music 0", [this] { game->keyDown("Shift_L"); });
    game->keyUp("Shift_L");
    game->keyUp("d");
    ASSERT_TRUE(dashed);
    EXPECT_LE(*dashed, latestEffect);
}

namespace
{
// The committed settings as they were before the effects volume existed.
std::string settingsWithoutEffects()
{
    std::string text = defaultSettingsText();
    const std::string line = "effects = " + settingValue(text, "effects") + "\n";
    const std::size_t at = text.find(line);
    if (at != std::string::npos)
        text.erase(at, line.size());
    return text;
}

// The gauge's colour anywhere on the play field.
const sf::IntRect playField(0, 230, 1920, 590);
} // namespace

TEST_F(GameFeelTest, AnOldSettingsFileWithoutTheEffectsKeyStartsAndIsWrittenBackUnchanged)
{
    const std::string old = settingsWithoutEffects();
    ASSERT_EQ(settingValue(old, "effects"), "");
    startGame(old);
    pressPlay();
    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    EXPECT_EQ(tree->readSettings(), old);
}

TEST_F(GameFeelTest, TheEffectsVolumeIsSetOnOptionsSavedAtExitAndShownAgainAtTheNextStart)
{
    const std::string old = settingsWithoutEffects();
    startGame(old);
    game->click(optionsButton.x, optionsButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsOptions(); }, 5s));
    sf::Image at70 = takeScreenshot(*game, "effects-70");

    // One step per notch: 70 down to 45.
    game->scrollWheel(effectsSlider.x, effectsSlider.y, -25);
    game->moveMouse(restingMouse.x, restingMouse.y);
    sf::Image at45;
    ASSERT_TRUE(waitUntil(
        [&] {
            at45 = game->screenshot();
            return countDifferences(at45, at70, effectsRow) > 0;
        },
        3s));
    // The last notches may still be on their way.
    at45 = settledScreenshot(*game);
    keepScreenshot(at45, "effects-45");

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0) << game->standardError();
    // A line of its own at the end; everything else as it was.
    EXPECT_EQ(tree->readSettings(), old + "effects = 45\n");

    game = std::make_unique<GameProcess>(*tree, display);
    game->findWindow();
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsMainMenu(); }, 10s));
    game->click(optionsButton.x, optionsButton.y);
    game->moveMouse(restingMouse.x, restingMouse.y);
    ASSERT_TRUE(waitUntil([this] { return showsOptions(); }, 5s));
    sf::Image again = takeScreenshot(*game, "effects-45-after-restart");
    EXPECT_EQ(countDifferences(again, at45, effectsValue), 0);
    EXPECT_GT(countDifferences(again, at70, effectsValue), 0);
}

TEST_F(GameFeelTest, TheDashGaugeEmptiesFillsAndLightsUpAgainAndTheDashLeavesATrail)
{
    // Far to the left, so the dash keeps the player on the screen.
    startGame(settingsWith(1, 30, 70), mapWith(playerObject(1, 0, "Player/black.png", 100, 500)));
    pressPlay();

    // The bar sits under the player: full and lit at the start.
    const sf::IntRect underPlayer(50, 560, 170, 40);
    sf::Image ready = takeScreenshot(*game, "gauge-ready-at-start");
    EXPECT_GT(pixelsNear(ready, underPlayer, gaugeReady), 200);
    EXPECT_EQ(pixelsNear(ready, underPlayer, gaugeFilling), 0);

    // A dash needs a direction: walk first, then dash.
    startWalking("d", ready);
    game->keyDown("Shift_L");
    // The trail is the player's colour, behind it on the way it went.
    sf::Image trail;
    EXPECT_TRUE(waitUntil(
        [&] {
            trail = game->screenshot();
            return pixelsNear(trail, playField, sf::Color(170, 160, 255), 60) > 50;
        },
        3s));
    game->keyUp("d");
    game->keyUp("Shift_L");
    keepScreenshot(trail, "dash-trail");

    // Empty after the dash (the player's own lamps share the bar's orange),
    // then filling, then lit again three seconds on.
    sf::Image empty = takeScreenshot(*game, "gauge-empty");
    EXPECT_EQ(pixelsNear(empty, playField, gaugeReady), 0);
    const int emptyOrange = pixelsNear(empty, playField, gaugeFilling);
    sf::Image filling;
    ASSERT_TRUE(waitUntil(
        [&] {
            filling = game->screenshot();
            return pixelsNear(filling, playField, gaugeFilling) > emptyOrange + 250;
        },
        4s));
    keepScreenshot(filling, "gauge-filling");
    EXPECT_EQ(pixelsNear(filling, playField, gaugeReady), 0);
    sf::Image readyAgain;
    ASSERT_TRUE(waitUntil(
        [&] {
            readyAgain = game->screenshot();
            return pixelsNear(readyAgain, playField, gaugeReady) > 200;
        },
        4s));
    keepScreenshot(readyAgain, "gauge-ready-again");
    EXPECT_LT(pixelsNear(readyAgain, playField, gaugeFilling), emptyOrange + 40);
}

TEST_F(GameFeelTest, APlayerShovedByAnotherPlayersDashFlashes)
{
    // Far enough apart that a slow frame's walking step cannot reach the
    // other player before the dash does.
    startGame(settingsWith(2, 30, 70), mapWith(playerObject(1, 0, "Player/black.png", 400, 500) +
                                                playerObject(2, 1, "Player/white.png", 520, 500)));
    pressPlay();
    // Player 2 and where the shove sends it, clear of the trail behind player 1.
    const sf::IntRect around(560, 380, 700, 300);
    const sf::Image before = takeScreenshot(*game, "before-the-shove");
    const int whiteBefore = pixelsNear(before, around, sf::Color::White, 20);

    startWalking("d", before);
    game->keyDown("Shift_L");
    sf::Image flash;
    const bool flashed = waitUntil(
        [&] {
            flash = game->screenshot();
            return pixelsNear(flash, around, sf::Color::White, 20) > whiteBefore + 200;
        },
        3s);
    game->keyUp("Shift_L");
    game->keyUp("d");
    keepScreenshot(flash, "shove-flash");
    EXPECT_TRUE(flashed);

    game->requestClose();
    ASSERT_EQ(game->waitForExit(), 0);
    EXPECT_GT(countOccurrences(tree->readLog(), "Collision between Player and Player"), 0);
}
