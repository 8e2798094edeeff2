/*
 * Checks how the object manager sorts added objects into its lists, finds them by name and hands
 * out its players. The tests work on the one shared manager instance and compare whole lists, so
 * they rely on it being empty when each of them starts. Objects are added through a helper that
 * also returns them, which lets a test look for that very object later.
 */
#include "objects/GameObjectManager.hpp"

#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::shared_ptr<GameObject> addObject(const std::string& name, int type)
{
    auto object = std::make_shared<GameObject>(name, type);
    GameObjectManager::getInstance()->addObject(object);
    return object;
}

// Shared pointers compare by address, so another object with the same name and type does not count
// as a match.
bool contains(const std::vector<std::shared_ptr<GameObject>>& list, const std::shared_ptr<GameObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

TEST(GameObjectManagerTest, SortsPlayersAndBulletsIntoTheirLists)
{
    struct Case
    {
        int type;
        bool player;
        bool bullet;
    };
    // The player flag wins over the bullet flag: an object with both goes only into the players.
    // The Play flag makes no difference to a bullet, and a type with neither flag is found in the
    // general list alone.
    const Case cases[] = {
        {ObjectType::Play | ObjectType::Player, true, false},
        {ObjectType::Player | ObjectType::Bullet, true, false},
        {ObjectType::Play | ObjectType::Bullet, false, true},
        {ObjectType::Bullet, false, true},
        {ObjectType::Play | ObjectType::Spawner, false, false},
        {ObjectType::Menu, false, false},
    };
    GameObjectManager* manager = GameObjectManager::getInstance();
    std::vector<std::shared_ptr<GameObject>> added;
    for (const auto& testCase : cases)
    {
        auto object = addObject("Object", testCase.type);
        added.push_back(object);
        EXPECT_TRUE(contains(manager->objects, object)) << testCase.type;
        EXPECT_EQ(contains(manager->players, object), testCase.player) << testCase.type;
        EXPECT_EQ(contains(manager->bullets, object), testCase.bullet) << testCase.type;
    }
    // Every list keeps the order of adding.
    EXPECT_EQ(manager->objects, added);
    // These indexes follow the order of the table above: cases 0 and 1 are the players, 2 and 3
    // the bullets. A case inserted before them shifts the numbers.
    EXPECT_EQ(manager->players, (std::vector<std::shared_ptr<GameObject>>{added[0], added[1]}));
    EXPECT_EQ(manager->bullets, (std::vector<std::shared_ptr<GameObject>>{added[2], added[3]}));
}

TEST(GameObjectManagerTest, FindsTheFirstObjectOfAName)
{
    auto first = addObject("Bullet", ObjectType::Bullet);
    addObject("Bullet", ObjectType::Bullet);
    addObject("Jukebox", ObjectType::Menu | ObjectType::Play);

    GameObjectManager* manager = GameObjectManager::getInstance();
    EXPECT_EQ(manager->findObject("Bullet"), first);
    // Names match by exact case, and a name that no object has, the empty one included, gives a
    // null pointer.
    EXPECT_EQ(manager->findObject("bullet"), nullptr);
    EXPECT_EQ(manager->findObject(""), nullptr);
}

TEST(GameObjectManagerTest, GetPlayersReturnsACopy)
{
    auto player = addObject("Player", ObjectType::Play | ObjectType::Player);
    GameObjectManager* manager = GameObjectManager::getInstance();

    std::vector<std::shared_ptr<GameObject>> players = manager->getPlayers();
    // Puts the same player into the local vector a second time, which then holds two entries while
    // the manager's list still has one.
    players.push_back(player);

    EXPECT_EQ(manager->players.size(), 1u);
    EXPECT_EQ(manager->getPlayers(), (std::vector<std::shared_ptr<GameObject>>{player}));
}
