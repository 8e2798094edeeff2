/*
 * Builds a game world from a map in the process-wide registries and attaches the simulation to it,
 * so that it can be stepped without a window. A build goes in a fixed order: paths and player
 * count, loading, component set-up, game rules, then attach, which gathers the objects that exist
 * by then. The destructor empties those objects again.
 */
#include "simulation/HeadlessWorld.hpp"

#include "assets/AssetManager.hpp"
#include "gameplay/GameRules.hpp"
#include "objects/Component.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"

HeadlessWorld::~HeadlessWorld()
{
    if (!built)
        return;
    // Objects and their components hold each other.
    for (const auto& object : GameObjectManager::getInstance()->objects)
        object->components.clear();
}

bool HeadlessWorld::build(const std::string& assetFolder, const std::string& mapFile, unsigned players,
                          std::string& problem)
{
    AssetManager& assets = *AssetManager::getInstance();
    assets.assetPath = assetFolder;
    assets.mapPath = assetFolder + "Maps/";
    assets.mapFile = mapFile;
    // A path names a map of any folder.
    if (const std::size_t slash = mapFile.find_last_of('/'); slash != std::string::npos)
    {
        // The slash stays with the folder: "levels/own/a.map" splits into "levels/own/" and
        // "a.map".
        assets.mapPath = mapFile.substr(0, slash + 1);
        assets.mapFile = mapFile.substr(slash + 1);
    }
    assets.players = players;
    // Set before loading, so that the destructor also clears the objects of a build that fails
    // halfway.
    built = true;
    if (!assets.loadWorld())
    {
        problem = "the map " + assets.mapPath + assets.mapFile + " cannot be built";
        return false;
    }
    for (const auto& object : GameObjectManager::getInstance()->objects)
    {
        for (const auto& component : object->components)
        {
            if (!component->init())
            {
                problem = "an object of the map " + mapFile + " cannot be set up";
                return false;
            }
        }
    }
    GameRules::registerWith(*PhysicsManager::getInstance());
    simulation.attach(*GameObjectManager::getInstance(), *UpdateManager::getInstance(),
                      *PhysicsManager::getInstance());
    // Nothing draws the bullets' objects.
    simulation.showsBullets = false;
    return true;
}
