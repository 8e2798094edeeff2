#include "states/GameStateManager.hpp"

#include "core/Debug.hpp"
#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"

GameStateManager::GameStateManager()
{
    createStates();
    Debug::log<GameStateManager>("Constructed", LogLevel::Info);
}

void GameStateManager::clear()
{
    createStates();
    current = nullptr;
    game = nullptr;
}

void GameStateManager::createStates()
{
    creditsState = std::make_shared<CreditsState>();
    deathState = std::make_shared<DeathState>();
    mainMenuState = std::make_shared<MainMenuState>();
    optionsState = std::make_shared<OptionsState>();
    pauseState = std::make_shared<PauseState>();
    playState = std::make_shared<PlayState>();
}

GameStateManager* GameStateManager::getInstance()
{
    static GameStateManager instance;
    return &instance;
}

void GameStateManager::changeState(const std::string& name)
{
    std::shared_ptr<GameState> next;
    if (name == "PlayState")
        next = playState;
    else if (name == "MainMenuState")
        next = mainMenuState;
    else if (name == "DeathState")
        next = deathState;
    else if (name == "PauseState")
        next = pauseState;
    else if (name == "OptionsState")
        next = optionsState;
    else if (name == "CreditsState")
        next = creditsState;

    if (!next || next == current)
        return;

    current = next;
    current->init(*game);
}

void GameStateManager::resumePlay()
{
    if (current == pauseState)
        current = playState;
}

std::string GameStateManager::getCurrentStateName()
{
    if (!current)
        return "";
    if (current == playState)
        return "PlayState";
    if (current == mainMenuState)
        return "MainMenuState";
    if (current == deathState)
        return "DeathState";
    if (current == pauseState)
        return "PauseState";
    if (current == creditsState)
        return "CreditsState";
    if (current == optionsState)
        return "OptionsState";
    return "";
}
