/*
 * Returns the process-wide game state to its starting point when a test case ends. It works in two
 * stages: first the component lists are emptied on objects reached through the physics, render,
 * update and object registries, then the registries and the remaining global state are cleared.
 */
#include "support/FreshManagers.hpp"

#include "app/GuiContext.hpp"
#include "assets/AssetManager.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/StopSignal.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/RenderComponent.hpp"
#include "render/RenderManager.hpp"
#include "states/GameStateManager.hpp"

void FreshManagers::OnTestEnd(const testing::TestInfo&)
{
    // The order matters: releaseObjects finds the objects through the very lists that resetAll
    // empties.
    releaseObjects();
    resetAll();
}

void FreshManagers::releaseObjects()
{
    // Scenes built by hand may hold objects no registry knows of; their
    // bodies and drawables still reach them.
    for (const auto& body : PhysicsManager::getInstance()->bodies)
        body->owner->components.clear();
    // An object may be reached through several registries; clearing its component list again does
    // nothing.
    for (const auto& drawable : RenderManager::getInstance()->drawList)
        drawable->owner->components.clear();
    for (const auto& object : UpdateManager::getInstance()->objects)
        object->components.clear();
    for (const auto& object : GameObjectManager::getInstance()->objects)
        object->components.clear();
}

void FreshManagers::resetAll()
{
    GameStateManager::getInstance()->clear();
    AssetManager::getInstance()->clear();
    GameObjectManager::getInstance()->clear();
    UpdateManager::getInstance()->clear();
    RenderManager::getInstance()->clear();
    PhysicsManager::getInstance()->clear();
    InputManager::getInstance()->clear();
    SettingsManager::getInstance()->clear();
    SoundManager::getInstance()->clear();
    // Assigns through the returned reference, so the one shared context is overwritten in place.
    getGuiContext() = GuiContext();
    Debug::closeLogFile();
    Debug::logDirectory = "../logs/";
    Debug::logProblem.clear();
    StopSignal::reset();
}
