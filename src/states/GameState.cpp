#include "states/GameState.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"

GameState::~GameState() = default;

bool GameState::init(Game& /*game*/)
{
    for (const auto& object : GameObjectManager::getInstance()->objects)
        object->active = false;
    return true;
}

void GameState::update(float /*deltaTime*/)
{
}

bool GameState::isStill() const
{
    return false;
}
