#pragma once

#include "input/MenuInput.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenId.hpp"

#include <memory>
#include <vector>

class GameState;
class CreditsState;
class DeathState;
class LobbyState;
class OnlineState;
class MainMenuState;
class OptionsState;
class PauseState;
class PlayState;
class LevelPickerState;
class JoinState;
class TallyState;
class WinnerState;

namespace sf
{
class Event;
}

// Holds the six screens for the whole run and the stack of those shown: the
// top one is current, those beneath it hold (the play screen under the
// pause). Screens ask for changes; the changes are carried out by
// applyRequests, which the game calls once nothing is handling an event or
// running a step, so no screen is entered or left from inside another's
// handler.
class GameStateManager
{
public:
    static GameStateManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // Keeps the context the screens are handed and enters the first screen
    // at once; false when its init failed.
    bool start(const ScreenContext& screenContext, ScreenId first);

    // The screen comes over the current one, which holds beneath it. A
    // screen already shown is not pushed again.
    void push(ScreenId id);
    // The top screen goes and the one beneath is current again; the last
    // screen stays.
    void pop();
    // Every screen shown goes and this one is entered alone; nothing happens
    // when it already is the only one.
    void replace(ScreenId id);
    // Carries out the requests in the order they were made. An entered
    // screen's failing init is ignored: it is current all the same.
    void applyRequests();

    // Offers the event to the screens from the top down until one uses it;
    // true when one did.
    bool handleEvent(const sf::Event& event);
    bool handleGamepad(const MenuInput::Press& press);
    bool escapeTapped();
    // Only the current screen is updated.
    void update(float deltaTime);

    // The screen on top; null before start-up.
    GameState* current() const;
    bool isCurrent(ScreenId id) const;
    std::shared_ptr<GameState> screen(ScreenId id) const;

    // Bottom first.
    std::vector<std::shared_ptr<GameState>> stack;
    std::shared_ptr<CreditsState> creditsState;
    std::shared_ptr<DeathState> deathState;
    std::shared_ptr<MainMenuState> mainMenuState;
    std::shared_ptr<OptionsState> optionsState;
    std::shared_ptr<PauseState> pauseState;
    std::shared_ptr<PlayState> playState;
    std::shared_ptr<OnlineState> onlineState;
    std::shared_ptr<LobbyState> lobbyState;
    std::shared_ptr<LevelPickerState> levelPickerState;
    std::shared_ptr<JoinState> joinState;
    std::shared_ptr<TallyState> tallyState;
    std::shared_ptr<WinnerState> winnerState;
    ScreenContext context;

private:
    enum class Change
    {
        Push,
        Pop,
        Replace
    };
    struct Request
    {
        Change change;
        ScreenId screen;
    };

    GameStateManager();
    void createStates();
    void enter(const std::shared_ptr<GameState>& next);

    std::vector<Request> requests;
};
