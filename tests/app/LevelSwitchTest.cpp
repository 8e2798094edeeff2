// Another level built in place of the one in play, in the test's own
// process: the map's objects leave every manager and the new map's take
// their place; everything else of the game stays as it was.
#include "assets/AssetManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/PhysicsManager.hpp"
#include "render/RenderManager.hpp"
#include "support/ScreenChecks.hpp"
#include "support/StartedGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{

std::size_t objectsOfType(int type)
{
    const auto& objects = GameObjectManager::getInstance()->objects;
    return static_cast<std::size_t>(std::count_if(
        objects.begin(), objects.end(), [type](const auto& object) { return (object->type & type) == type; }));
}

std::size_t countIn(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class LevelSwitchTest : public StartedGame
{
protected:
    // Its tileset picture is missing: it cannot be loaded, though the level
    // list, which reads the map alone, offers it.
    static std::string brokenLevel()
    {
        std::string map = readTextFile(std::string(OSTREL_GAME_DIR) + "/assets/Maps/field.tmx");
        map.replace(map.find("arena_tiles.png"), 15, "missing.png");
        return map;
    }
};

} // namespace

TEST_F(LevelSwitchTest, AnotherLevelReplacesTheMapsObjectsInEveryManagerAndKeepsTheRest)
{
    start(withSetting(defaultSettingsText(), "players", "4"));
    auto* objects = GameObjectManager::getInstance();
    const std::size_t bullets = objectsOfType(ObjectType::Bullet);
    const std::size_t screens = objectsOfType(ObjectType::Menu);
    const std::size_t bodies = PhysicsManager::getInstance()->bodies.size();
    const std::size_t drawables = RenderManager::getInstance()->drawList.size();

    for (const char* file : {"pillars.tmx", "topdowntest01.tmx", "ring.tmx"})
    {
        const std::string path = std::string("../assets/Maps/") + file;
        ASSERT_TRUE(game->loadLevel(path)) << file;
        const std::string text = readTextFile(path);
        EXPECT_EQ(objectsOfType(ObjectType::Blocker), countIn(text, "type=\"Blocker\"")) << file;
        EXPECT_EQ(objectsOfType(ObjectType::Spawner), countIn(text, "type=\"Spawner\"")) << file;
        EXPECT_EQ(objects->players.size(), 4u) << file;
        EXPECT_EQ(objectsOfType(ObjectType::Bullet), bullets);
        EXPECT_EQ(objectsOfType(ObjectType::Menu), screens);
        EXPECT_EQ(game->session.mapFile, file);
    }
    // Back on the first level, the managers hold as much as at the start.
    ASSERT_TRUE(game->loadLevel("../assets/Maps/topdowntest01.tmx"));
    EXPECT_EQ(PhysicsManager::getInstance()->bodies.size(), bodies);
    EXPECT_EQ(RenderManager::getInstance()->drawList.size(), drawables);

    // The new world plays: a second of steps on the ring.
    ASSERT_TRUE(game->loadLevel("../assets/Maps/ring.tmx"));
    enter(ScreenId::Play);
    for (int step = 0; step < 60; ++step)
        game->stepSimulation();
    EXPECT_EQ(game->session.simulation.steps, 60u);
    for (const auto& player : objects->players)
        EXPECT_NE(player->getPosition(), sf::Vector2f(0, 0));
}

TEST_F(LevelSwitchTest, ALevelThatCannotBeLoadedGivesTheFirstShippedOneWithAWarning)
{
    start(withSetting(defaultSettingsText(), "players", "1"));
    std::filesystem::create_directories(tree->path() + "/levels");
    writeTextFile(tree->path() + "/levels/broken.tmx", brokenLevel());

    ASSERT_TRUE(game->loadLevel("../assets/Maps/crossroads.tmx"));
    EXPECT_FALSE(game->loadLevel("../levels/broken.tmx"));
    EXPECT_NE(tree->readLog().find("[WARNING][Game]The level ../levels/broken.tmx could not be loaded; playing "
                                   "../assets/Maps/topdowntest01.tmx instead\n"),
              std::string::npos)
        << tree->readLog();
    EXPECT_EQ(game->session.mapFile, "topdowntest01.tmx");
    // Every place of the arena is built: who plays in it is the join screen's choice.
    EXPECT_EQ(GameObjectManager::getInstance()->players.size(), 4u);
    const std::string shipped = readTextFile("../assets/Maps/topdowntest01.tmx");
    EXPECT_EQ(objectsOfType(ObjectType::Blocker), countIn(shipped, "type=\"Blocker\""));
}

TEST_F(LevelSwitchTest, TheSettingsLevelThatCannotBeLoadedGivesTheFirstShippedOneAtTheStart)
{
    tree = std::make_unique<GameTree>(withSetting(withSetting(defaultSettingsText(), "players", "1"), "level",
                                                  "broken.tmx"));
    std::filesystem::create_directories(tree->path() + "/levels");
    writeTextFile(tree->path() + "/levels/broken.tmx", brokenLevel());
    useProcessDisplay();
    useProcessAudio();
    ASSERT_EQ(chdir(tree->binDirectory().c_str()), 0);
    game = std::make_unique<Game>();
    ASSERT_TRUE(game->init());

    EXPECT_NE(tree->readLog().find("[WARNING][Game]The level ../levels/broken.tmx could not be loaded; playing "
                                   "../assets/Maps/topdowntest01.tmx instead\n"),
              std::string::npos);
    EXPECT_EQ(game->session.mapFile, "topdowntest01.tmx");
    // Every place of the arena is built: who plays in it is the join screen's choice.
    EXPECT_EQ(GameObjectManager::getInstance()->players.size(), 4u);
}
