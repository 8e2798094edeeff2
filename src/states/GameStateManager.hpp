#pragma once

#include <memory>
#include <string>

class Game;
class GameState;
class CreditsState;
class DeathState;
class MainMenuState;
class OptionsState;
class PauseState;
class PlayState;

// Holds the six screens for the whole run and switches between them by name.
class GameStateManager
{
public:
    static GameStateManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // Immediate: the new state's init runs before this returns. An unknown
    // name or the current state's own name does nothing.
    void changeState(const std::string& name);
    // Back from the pause to the game it held, as it was: unlike
    // changeState("PlayState") no new game starts. Only from the pause.
    void resumePlay();
    // Empty while no state is current.
    std::string getCurrentStateName();

    std::shared_ptr<GameState> current;
    std::shared_ptr<CreditsState> creditsState;
    std::shared_ptr<DeathState> deathState;
    std::shared_ptr<MainMenuState> mainMenuState;
    std::shared_ptr<OptionsState> optionsState;
    std::shared_ptr<PauseState> pauseState;
    std::shared_ptr<PlayState> playState;
    Game* game = nullptr;

private:
    GameStateManager();
    void createStates();
};
