// The real game in this process, played through the real frame loop at many
// frame rates with a scripted clock and scripted keys: how far a player
// walks and dashes, how far a bullet flies and how a score grows must not
// depend on the frame rate, and no dash may carry a player through a wall.
// Each case prints its row of figures.

#include "app/Game.hpp"
#include "core/DesignSize.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "states/GameStateManager.hpp"
#include "states/PlayState.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"
#include "support/WalledArenaMap.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr float wall = 32;
constexpr float arenaWidth = designWidth;
constexpr float arenaHeight = designHeight;
constexpr float playerRadius = 32;

// Frame times in whole microseconds, as a clock gives them.
struct FrameRate
{
    const char* name;
    double fps;
    // Frame times wander between half and one and a half of the mean.
    bool uneven;
    // Every stallEvery-th frame takes stallSeconds instead.
    int stallEvery;
    double stallSeconds;
};

const FrameRate reference{"60", 60, false, 0, 0};

// Named by its rate in test names and messages.
void PrintTo(const FrameRate& rate, std::ostream* out)
{
    *out << rate.name;
}

struct Figures
{
    double walkSpeed = 0;
    double dashDistance = 0;
    double bulletTravel = 0;
    int score = 0;
};

class FairPlayTest : public StartedGame
{
protected:
    void SetUp() override
    {
        // The software renderer's worker threads cost more than they save
        // in a window this small; they are asked for before any drawing.
        setenv("LP_NUM_THREADS", "0", 1);
        startOn(walledArenaMap, 1);
    }

    // An empty map is the shipped level.
    void startOn(const std::string& map, int players)
    {
        start(withFps(defaultSettingsText(), players), map);
        InputManager::getInstance()->setDevice(keys);
        game->frameTimer = [this] { return nextFrameTime(); };
    }

    static std::string withFps(std::string settings, int players)
    {
        // The scripted clock sets the pace; the window must not wait.
        auto replace = [&settings](const std::string& line, const std::string& with) {
            auto at = settings.find(line);
            if (at != std::string::npos)
                settings.replace(at, line.size(), with);
        };
        replace("fps = 60", "fps = 0");
        replace("players = 2", "players = " + std::to_string(players));
        // A small window draws quickly; the world does not depend on it.
        replace("width = 1920", "width = 320");
        replace("height = 1080", "height = 180");
        return settings;
    }

    sf::Time nextFrameTime()
    {
        ++frame;
        std::int64_t length = 0;
        if (rate.stallEvery > 0 && frame % rate.stallEvery == 0)
            length = static_cast<std::int64_t>(rate.stallSeconds * 1e6);
        else if (rate.uneven)
        {
            seed = seed * 1103515245u + 12345u;
            double spread = 0.5 + static_cast<double>((seed >> 8) % 1000) / 1000.0;
            length = static_cast<std::int64_t>(spread * 1e6 / rate.fps);
        }
        else
        {
            // Rounded from the frame's exact end, so that no time is lost.
            std::int64_t end = static_cast<std::int64_t>(std::llround(static_cast<double>(frame) * 1e6 / rate.fps));
            std::int64_t begin =
                static_cast<std::int64_t>(std::llround(static_cast<double>(frame - 1) * 1e6 / rate.fps));
            length = end - begin;
        }
        now += length;
        return sf::microseconds(length);
    }

    // A fresh game at the given frame rate, the clock at 0 and no key down.
    void newGame(const FrameRate& frameRate)
    {
        enter(ScreenId::MainMenu);
        enter(ScreenId::Play);
        rate = frameRate;
        frame = 0;
        now = 0;
        keys->keysDown.clear();
        player = GameObjectManager::getInstance()->getPlayers().at(0);
    }

    // Frames until the clock reaches the time; after each frame, the check.
    void runUntil(double seconds, const std::function<void()>& eachFrame = nullptr)
    {
        while (static_cast<double>(now) < seconds * 1e6 - 0.5)
        {
            game->runFrame();
            if (eachFrame)
                eachFrame();
        }
    }

    sf::Vector2f playerCentre() const
    {
        return player->getPosition() + sf::Vector2f(playerRadius, playerRadius);
    }

    void placePlayer(sf::Vector2f topLeft)
    {
        placePlayer(*player, topLeft);
    }

    static void placePlayer(GameObject& someone, sf::Vector2f topLeft)
    {
        someone.setPosition(topLeft);
        for (const auto& collider : someone.getComponent<RigidBodyComponent>()->colliders)
            collider->setPosition(topLeft);
    }

    // A bullet launched as a spawner launches one.
    GameObject* launchBullet(sf::Vector2f at, sf::Vector2f direction)
    {
        BulletPool& bullets = PhysicsManager::getInstance()->bullets;
        return bullets.objects[bullets.fire(at, direction)];
    }

    // Walking right for 2 s, with a dash after 0.5 s or without; where the
    // player is after 2 s and after 3 s, and how far a bullet flew in 2 s.
    struct Run
    {
        float atTwo = 0;
        float atThree = 0;
        float bulletAtTwo = 0;
    };

    Run walkRight(const FrameRate& frameRate, bool dash)
    {
        newGame(frameRate);
        placePlayer({200, 508});
        const float start = player->getPosition().x;
        auto bullet = launchBullet({100, 200}, {1, 0});
        Run run;
        keys->keysDown.insert(sf::Keyboard::D);
        runUntil(0.5);
        if (dash)
            keys->keysDown.insert(sf::Keyboard::LShift);
        runUntil(0.6);
        keys->keysDown.erase(sf::Keyboard::LShift);
        runUntil(2.0);
        run.atTwo = player->getPosition().x - start;
        run.bulletAtTwo = bullet->getPosition().x - 100;
        keys->keysDown.erase(sf::Keyboard::D);
        runUntil(3.0);
        run.atThree = player->getPosition().x - start;
        return run;
    }

    int scoreAfterAMinute(const FrameRate& frameRate)
    {
        newGame(frameRate);
        runUntil(60);
        return player->getComponent<ScoreComponent>()->score;
    }

    Figures measure(const FrameRate& frameRate)
    {
        Figures figures;
        Run walk = walkRight(frameRate, false);
        Run dash = walkRight(frameRate, true);
        figures.walkSpeed = walk.atTwo / 2.0;
        figures.dashDistance = dash.atThree - walk.atThree;
        figures.bulletTravel = walk.bulletAtTwo;
        figures.score = scoreAfterAMinute(frameRate);
        return figures;
    }

    struct Approach
    {
        const char* name;
        std::vector<sf::Keyboard::Key> keys;
        sf::Vector2f direction;
    };

    // Walks at a wall from the given distance, dashing after 0.5 s, and
    // keeps pushing; false with the reason when the player got through.
    std::string throughWall(const FrameRate& frameRate, const Approach& approach, float distance)
    {
        newGame(frameRate);
        const sf::Vector2f middle(arenaWidth / 2, arenaHeight / 2);
        // The centre the given distance short of touching the wall.
        sf::Vector2f centre = middle;
        if (approach.direction.x > 0)
            centre.x = arenaWidth - wall - playerRadius - distance;
        else if (approach.direction.x < 0)
            centre.x = wall + playerRadius + distance;
        if (approach.direction.y > 0)
            centre.y = arenaHeight - wall - playerRadius - distance;
        else if (approach.direction.y < 0)
            centre.y = wall + playerRadius + distance;
        placePlayer(centre - sf::Vector2f(playerRadius, playerRadius));

        std::string problem;
        auto check = [&] {
            // Never past the middle of the wall, and never out of the map.
            sf::Vector2f c = playerCentre();
            if (problem.empty() &&
                (!player->active || c.x < wall / 2 || c.x > arenaWidth - wall / 2 || c.y < wall / 2 ||
                 c.y > arenaHeight - wall / 2))
                problem = "centre reached (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        };
        keys->keysDown.insert(approach.keys.begin(), approach.keys.end());
        runUntil(0.5, check);
        keys->keysDown.insert(sf::Keyboard::LShift);
        runUntil(0.6, check);
        keys->keysDown.erase(sf::Keyboard::LShift);
        runUntil(1.2, check);
        keys->keysDown.clear();
        runUntil(1.7, check);
        // Back in the arena, give or take the few pixels of overlap that
        // pushing into a wall or a corner leaves.
        sf::Vector2f c = playerCentre();
        const float overlap = 6;
        if (problem.empty() &&
            (c.x < wall + playerRadius - overlap || c.x > arenaWidth - wall - playerRadius + overlap ||
             c.y < wall + playerRadius - overlap || c.y > arenaHeight - wall - playerRadius + overlap))
            problem = "came to rest at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        return problem;
    }

    std::shared_ptr<ScriptedDevice> keys = std::make_shared<ScriptedDevice>();
    std::shared_ptr<GameObject> player;
    FrameRate rate = reference;
    std::int64_t frame = 0;
    std::int64_t now = 0;
    unsigned seed = 2026;
};

void expectWithinTwoPercent(double figure, double atSixty, const char* what)
{
    EXPECT_NEAR(figure, atSixty, std::fabs(atSixty) * 0.02) << what;
}

class FairPlayRateTest : public FairPlayTest, public ::testing::WithParamInterface<FrameRate>
{
};
using FairPlayFiguresTest = FairPlayRateTest;
using FairPlayWallsTest = FairPlayRateTest;

const FrameRate steadyRates[] = {
    {"10", 10, false, 0, 0},   {"20", 20, false, 0, 0},   {"30", 30, false, 0, 0},
    {"60", 60, false, 0, 0},   {"144", 144, false, 0, 0}, {"240", 240, false, 0, 0},
    {"unlimited (~1000, uneven)", 1000, true, 0, 0},
};

const FrameRate stalledRates[] = {
    {"60 with 0.25 s stalls", 60, false, 20, 0.25},
    {"20 with 0.5 s stalls", 20, false, 7, 0.5},
};

std::string caseName(const ::testing::TestParamInfo<FrameRate>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace

TEST_P(FairPlayFiguresTest, WalkingDashingBulletsAndScoresAreThoseOfSixtyFps)
{
    const FrameRate frameRate = GetParam();
    const Figures atSixty = measure(reference);
    const Figures figures = measure(frameRate);

    expectWithinTwoPercent(figures.walkSpeed, atSixty.walkSpeed, "walking px/s");
    expectWithinTwoPercent(figures.dashDistance, atSixty.dashDistance, "dash distance");
    expectWithinTwoPercent(figures.bulletTravel, atSixty.bulletTravel, "bullet travel in 2 s");
    expectWithinTwoPercent(figures.score, atSixty.score, "score after 60 s");

    std::printf("| %-26s | walk %7.1f px/s | dash %7.1f px | bullet %7.1f px | score %4d |\n", frameRate.name,
                figures.walkSpeed, figures.dashDistance, figures.bulletTravel, figures.score);
    std::printf("| %-26s | walk %7.1f px/s | dash %7.1f px | bullet %7.1f px | score %4d |\n", "60 fps alongside",
                atSixty.walkSpeed, atSixty.dashDistance, atSixty.bulletTravel, atSixty.score);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FairPlayFiguresTest, ::testing::ValuesIn(steadyRates), caseName);

TEST_P(FairPlayWallsTest, ADashNeverCarriesAPlayerThroughAWall)
{
    const FrameRate frameRate = GetParam();
    // Straight at each wall, and into each corner, where two walls must hold
    // at once.
    const Approach approaches[] = {
        {"right", {sf::Keyboard::D}, {1, 0}},
        {"left", {sf::Keyboard::A}, {-1, 0}},
        {"down", {sf::Keyboard::S}, {0, 1}},
        {"up", {sf::Keyboard::W}, {0, -1}},
        {"up and right", {sf::Keyboard::W, sf::Keyboard::D}, {1, -1}},
        {"up and left", {sf::Keyboard::W, sf::Keyboard::A}, {-1, -1}},
        {"down and right", {sf::Keyboard::S, sf::Keyboard::D}, {1, 1}},
        {"down and left", {sf::Keyboard::S, sf::Keyboard::A}, {-1, 1}},
    };
    int walls = 0;
    int held = 0;
    for (const Approach& approach : approaches)
    {
        // Starting distances a few pixels apart put the dash's arrival at
        // different points of a step.
        for (float distance = 200; distance < 260; distance += 11)
        {
            std::string problem = throughWall(frameRate, approach, distance);
            ++walls;
            held += problem.empty() ? 1 : 0;
            EXPECT_EQ(problem, "") << approach.name << " from " << distance;
        }
    }
    std::printf("| %-26s | walls held %2d of %2d (4 walls, 4 corners, dash at full speed) |\n", frameRate.name,
                held, walls);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FairPlayWallsTest, ::testing::ValuesIn(steadyRates), caseName);
INSTANTIATE_TEST_SUITE_P(Stalls, FairPlayWallsTest, ::testing::ValuesIn(stalledRates), caseName);

struct Way
{
    const char* name;
    std::vector<sf::Keyboard::Key> keys;
    sf::Vector2f direction;
};

const Way allWays[] = {
    {"right", {sf::Keyboard::D}, {1, 0}},
    {"down and right", {sf::Keyboard::S, sf::Keyboard::D}, {0.70710678f, 0.70710678f}},
    {"down", {sf::Keyboard::S}, {0, 1}},
    {"down and left", {sf::Keyboard::S, sf::Keyboard::A}, {-0.70710678f, 0.70710678f}},
    {"left", {sf::Keyboard::A}, {-1, 0}},
    {"up and left", {sf::Keyboard::W, sf::Keyboard::A}, {-0.70710678f, -0.70710678f}},
    {"up", {sf::Keyboard::W}, {0, -1}},
    {"up and right", {sf::Keyboard::W, sf::Keyboard::D}, {0.70710678f, -0.70710678f}},
};

// A player's top speed on foot: the step's impulse against the damping.
constexpr float walkingTopSpeed = 633;

// The shipped level, two players: the first dashes at full speed into the
// second, who stands against a wall, in a corner or at a pillar.
class ShoveTest : public FairPlayTest
{
protected:
    void SetUp() override
    {
        setenv("LP_NUM_THREADS", "0", 1);
        startOn("", 2);
        // Blockers take their place when a game starts.
        newGame(reference);
        for (const auto& object : GameObjectManager::getInstance()->objects)
        {
            if (object->type & ObjectType::Blocker)
                boxes.push_back(object->getComponent<BoxCollisionComponent>());
        }
    }

    // How far the circle reaches into the box; 0 when it stays out.
    static float overlapWith(sf::Vector2f centre, const BoxCollisionComponent& box)
    {
        const sf::Vector2f closest(std::clamp(centre.x, box.position.x, box.position.x + box.size.x),
                                   std::clamp(centre.y, box.position.y, box.position.y + box.size.y));
        const sf::Vector2f d = centre - closest;
        return std::max(playerRadius - std::sqrt(d.x * d.x + d.y * d.y), 0.0f);
    }

    static bool centreInside(sf::Vector2f centre, const BoxCollisionComponent& box)
    {
        return centre.x > box.position.x && centre.x < box.position.x + box.size.x && centre.y > box.position.y &&
               centre.y < box.position.y + box.size.y;
    }

    // Where a player may stand, wholly on screen and in no blocker.
    bool free(sf::Vector2f centre) const
    {
        if (centre.x < playerRadius || centre.x > arenaWidth - playerRadius || centre.y < playerRadius ||
            centre.y > arenaHeight - playerRadius)
            return false;
        for (const auto& box : boxes)
        {
            if (overlapWith(centre, *box) > 0.5f)
                return false;
        }
        return true;
    }

    struct Spot
    {
        std::string where;
        sf::Vector2f centre;
    };

    // Touching each face of each blocker at its middle and at both ends
    // (where it meets the next blocker, that is a corner of the arena), and
    // each outer corner of a blocker diagonally.
    std::vector<Spot> spotsAgainstTheBlockers() const
    {
        std::vector<Spot> spots;
        auto add = [&](const std::string& where, sf::Vector2f centre) {
            if (!free(centre))
                return;
            for (const Spot& spot : spots)
            {
                const sf::Vector2f d = spot.centre - centre;
                if (d.x * d.x + d.y * d.y < 1)
                    return;
            }
            spots.push_back({where, centre});
        };
        const float r = playerRadius;
        const float diagonal = r * 0.70710678f + 0.5f;
        for (const auto& box : boxes)
        {
            const float left = box->position.x;
            const float top = box->position.y;
            const float right = left + box->size.x;
            const float bottom = top + box->size.y;
            const std::string name = "blocker at (" + std::to_string(static_cast<int>(left)) + ", " +
                                     std::to_string(static_cast<int>(top)) + ")";
            for (float y : {top + r, (top + bottom) / 2, bottom - r})
            {
                add(name + ", left face", {left - r, y});
                add(name + ", right face", {right + r, y});
            }
            for (float x : {left + r, (left + right) / 2, right - r})
            {
                add(name + ", top face", {x, top - r});
                add(name + ", bottom face", {x, bottom + r});
            }
            add(name + ", top-left corner", {left - diagonal, top - diagonal});
            add(name + ", top-right corner", {right + diagonal, top - diagonal});
            add(name + ", bottom-left corner", {left - diagonal, bottom + diagonal});
            add(name + ", bottom-right corner", {right + diagonal, bottom + diagonal});
        }
        return spots;
    }

    // Whether the dasher's run from `from` to the victim stays clear of the blockers.
    bool clearRun(sf::Vector2f from, sf::Vector2f to) const
    {
        for (int i = 0; i <= 20; ++i)
        {
            if (!free(from + (to - from) * (static_cast<float>(i) / 20)))
                return false;
        }
        return true;
    }

    std::vector<const BoxCollisionComponent*> blockersHolding(sf::Vector2f centre) const
    {
        std::vector<const BoxCollisionComponent*> holding;
        for (const auto& box : boxes)
        {
            if (centreInside(centre, *box))
                holding.push_back(box.get());
        }
        return holding;
    }

    // A new game in which the first player runs at full speed from the
    // start towards the second and dashes into it: what went wrong with
    // the second, or nothing, and whether the dash shoved it.
    std::string shove(const FrameRate& frameRate, sf::Vector2f dasherStart, sf::Vector2f victimCentre,
                      const Way& way, bool& shoved)
    {
        newGame(frameRate);
        for (const auto& object : GameObjectManager::getInstance()->objects)
        {
            if (object->type & ObjectType::Spawner)
                object->active = false;
        }
        const auto players = GameObjectManager::getInstance()->getPlayers();
        GameObject& dasher = *players.at(0);
        GameObject& victim = *players.at(1);
        const sf::Vector2f corner(playerRadius, playerRadius);
        placePlayer(dasher, dasherStart - corner);
        placePlayer(victim, victimCentre - corner);
        dasher.getComponent<RigidBodyComponent>()->velocity = way.direction * walkingTopSpeed;
        keys->keysDown.insert(way.keys.begin(), way.keys.end());
        keys->keysDown.insert(sf::Keyboard::LShift);

        std::string problem;
        for (double t = 0; t < 0.8 && problem.empty(); t += 1.0 / frameRate.fps)
        {
            game->advanceSimulation(nextFrameTime().asSeconds());
            if (now > 100000)
                keys->keysDown.erase(sf::Keyboard::LShift);
            const sf::Vector2f centre = victim.getPosition() + corner;
            if (!victim.active || !sf::FloatRect(0, 0, arenaWidth, arenaHeight).contains(centre))
                problem = "left the arena";
            else if (!blockersHolding(centre).empty())
                problem = "centre in a blocker";
            if (!problem.empty())
                problem += " at (" + std::to_string(centre.x) + ", " + std::to_string(centre.y) + ")";
        }
        shoved = !dasher.getComponent<PlayerController>()->shoved.empty();
        if (!shoved && problem.empty())
            problem = "never shoved";
        return problem;
    }

    std::vector<std::shared_ptr<BoxCollisionComponent>> boxes;
};

TEST_F(ShoveTest, AShovedPlayerStaysOutOfEveryBlockerAndInTheArena)
{
    const FrameRate rates[] = {
        {"30", 30, false, 0, 0},
        {"60", 60, false, 0, 0},
        {"144", 144, false, 0, 0},
        {"60 with 0.25 s stalls", 60, false, 7, 0.25},
    };
    const std::vector<Spot> spots = spotsAgainstTheBlockers();
    // Four walls, four corner blocks and four pillars, all of them faced.
    ASSERT_EQ(boxes.size(), 12u);
    ASSERT_GT(spots.size(), 60u);

    int cases = 0;
    int shoves = 0;
    std::vector<std::string> problems;
    for (const FrameRate& frameRate : rates)
    {
        for (std::size_t spotIndex = 0; spotIndex < spots.size(); ++spotIndex)
        {
            for (std::size_t wayIndex = 0; wayIndex < std::size(allWays); ++wayIndex)
            {
                const Spot& spot = spots[spotIndex];
                const Way& way = allWays[wayIndex];
                // Just out of reach or a little further, so that the dashes
                // meet their victims at different points of a step.
                const float gap = (spotIndex + wayIndex) % 2 == 0 ? 12.0f : 40.0f;
                const sf::Vector2f dasherStart = spot.centre - way.direction * (2 * playerRadius + gap);
                if (!clearRun(dasherStart, spot.centre - way.direction * (2 * playerRadius)))
                    continue;
                ++cases;
                bool shoved = false;
                const std::string problem = shove(frameRate, dasherStart, spot.centre, way, shoved);
                shoves += shoved ? 1 : 0;
                if (!problem.empty())
                    problems.push_back(std::string(frameRate.name) + " fps, " + spot.where + ", dash " + way.name +
                                       " from " + std::to_string(static_cast<int>(gap)) + " px: " + problem);
            }
        }
    }
    std::printf("| shipped level | %zu spots, 8 ways, 4 frame rates: %d dashes, %d shoves, %zu faults |\n",
                spots.size(), cases, shoves, problems.size());
    // The first few say enough.
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
        ADD_FAILURE() << problems[i];
}

// Player 1 on a gamepad: a stick pushed into a corner of a square pad walks
// no faster than the keys do diagonally, and a stick barely out of its dead
// zone dashes as far as the keys.
TEST_F(FairPlayTest, NoStickWalksFasterThanTheKeysAndEveryStickDashesWhole)
{
    struct Hand
    {
        const char* name;
        std::vector<sf::Keyboard::Key> keys;
        sf::Vector2f stick;
    };
    // How far the player goes from its spot in a second, the dash pressed
    // at 0.2 s or not at all.
    auto distance = [this](const Hand& hand, bool dash) {
        const bool gamepad = hand.keys.empty();
        SettingsManager::getInstance()->useController.at(0) = gamepad;
        keys->connected = gamepad ? std::set<unsigned>{0} : std::set<unsigned>{};
        newGame(reference);
        placePlayer({200, 508});
        keys->axes[{0, sf::Joystick::X}] = hand.stick.x;
        keys->axes[{0, sf::Joystick::Y}] = hand.stick.y;
        keys->keysDown.insert(hand.keys.begin(), hand.keys.end());
        runUntil(0.2);
        if (dash)
        {
            keys->keysDown.insert(sf::Keyboard::LShift);
            keys->buttonsDown.insert({0, static_cast<unsigned>(Button::X)});
        }
        runUntil(1.0);
        keys->keysDown.clear();
        keys->buttonsDown.clear();
        keys->axes.clear();
        const sf::Vector2f moved = player->getPosition() - sf::Vector2f(200, 508);
        return std::sqrt(moved.x * moved.x + moved.y * moved.y);
    };
    const Hand keysRight{"keys, right", {sf::Keyboard::D}, {}};
    const Hand keysDiagonal{"keys, down and right", {sf::Keyboard::S, sf::Keyboard::D}, {}};
    const float keyWalk = distance(keysDiagonal, false);
    // Diagonally the dash ends at the bottom wall.
    const float keyDashRight = distance(keysRight, true) - distance(keysRight, false);
    const float keyDashDiagonal = distance(keysDiagonal, true) - keyWalk;
    for (const Hand& hand : {Hand{"stick at (90, 90)", {}, {90, 90}}, Hand{"stick at (100, 100)", {}, {100, 100}},
                             Hand{"stick at (100, 0)", {}, {100, 0}}, Hand{"stick at (30, 0)", {}, {30, 0}},
                             Hand{"stick at (50, 0)", {}, {50, 0}}})
    {
        const float walk = distance(hand, false);
        const float dash = distance(hand, true) - walk;
        const float keyDash = hand.stick.y != 0 ? keyDashDiagonal : keyDashRight;
        std::printf("| %-22s | %5.0f px in a second (keys diagonally %5.0f) | a dash adds %5.0f px (keys %5.0f) |\n",
                    hand.name, walk, keyWalk, dash, keyDash);
        EXPECT_LE(walk, keyWalk * 1.01f) << hand.name;
        EXPECT_NEAR(dash, keyDash, keyDash * 0.02f) << hand.name;
    }
}

TEST_F(FairPlayTest, ASecondGameScoresAsTheFirstDid)
{
    std::vector<std::vector<int>> games;
    for (int game = 0; game < 2; ++game)
    {
        newGame(reference);
        std::vector<int> scores;
        for (double seconds : {1.0, 10.0, 15.0, 20.0, 30.0})
        {
            runUntil(seconds);
            scores.push_back(player->getComponent<ScoreComponent>()->score);
        }
        games.push_back(scores);
        // The player dies; after the fall in slow motion the results show.
        player->active = false;
        runUntil(30.1 + PlayState::winnerMomentLength);
        ASSERT_TRUE(GameStateManager::getInstance()->isCurrent(ScreenId::Death));
    }
    EXPECT_EQ(games[1], games[0]);
    // About a point a second at first, faster from the tenth second on.
    EXPECT_NEAR(games[0][1], 10, 1);
    EXPECT_GT(games[0][4] - games[0][3], games[0][2] - games[0][1]);
}
