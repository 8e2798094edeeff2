/*
 * Owns one object per screen, reused on each visit, and keeps the shown ones on a stack whose last
 * element is current. Input handlers and updates call push, pop or replace, which merely append to
 * requests; applyRequests later turns these into covered, uncovered, leave and init calls. start
 * is the exception and enters its screen directly. Since screens are reused, their init has to
 * reset whatever a former visit left behind.
 */
#include "states/GameStateManager.hpp"

#include "core/Debug.hpp"
#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/LobbyState.hpp"
#include "states/LevelPickerState.hpp"
#include "states/JoinState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OnlineState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"
#include "states/TallyState.hpp"
#include "states/WinnerState.hpp"

#include <algorithm>

namespace
{

// Hands something to the screens from the top down until one has used it.
// Requests wait for applyRequests, so the stack stays as it is meanwhile.
template <class Handle>
bool offerFromTheTop(const std::vector<std::shared_ptr<GameState>>& stack, Handle handle)
{
    for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen)
    {
        if (handle(**screen))
            return true;
    }
    return false;
}

} // namespace

GameStateManager::GameStateManager()
{
    createStates();
    Debug::log<GameStateManager>("Constructed", LogLevel::Info);
}

void GameStateManager::clear()
{
    // Fresh screens replace the old ones without any leave call, so nothing a screen does on
    // leaving happens here.
    createStates();
    stack.clear();
    requests.clear();
    context = ScreenContext();
}

void GameStateManager::createStates()
{
    creditsState = std::make_shared<CreditsState>();
    deathState = std::make_shared<DeathState>();
    mainMenuState = std::make_shared<MainMenuState>();
    optionsState = std::make_shared<OptionsState>();
    pauseState = std::make_shared<PauseState>();
    playState = std::make_shared<PlayState>();
    onlineState = std::make_shared<OnlineState>();
    lobbyState = std::make_shared<LobbyState>();
    levelPickerState = std::make_shared<LevelPickerState>();
    joinState = std::make_shared<JoinState>();
    tallyState = std::make_shared<TallyState>();
    winnerState = std::make_shared<WinnerState>();
}

GameStateManager* GameStateManager::getInstance()
{
    static GameStateManager instance;
    return &instance;
}

bool GameStateManager::start(const ScreenContext& screenContext, ScreenId first)
{
    // Copied into the member first, because the screens keep a pointer to what init receives: it
    // has to point to this object's own copy and not to the caller's.
    context = screenContext;
    // Whatever was on the stack before is dropped without leave; requests already queued stay for
    // the next applyRequests.
    stack = {screen(first)};
    return stack.back()->init(context);
}

void GameStateManager::push(ScreenId id)
{
    requests.push_back({Change::Push, id});
}

void GameStateManager::pop()
{
    // A pop names no screen.
    requests.push_back({Change::Pop, ScreenId()});
}

void GameStateManager::replace(ScreenId id)
{
    requests.push_back({Change::Replace, id});
}

void GameStateManager::applyRequests()
{
    // Until start-up has entered the first screen there is nothing to change.
    if (stack.empty())
        return;
    // Screens entered or left here may ask for more; those are carried out
    // too. The request is copied: asking for more may move the list.
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        // Requests added by init, leave, covered or uncovered land at the end of the list and are
        // reached by the same loop, since its size is read anew each time.
        const Request request = requests[i];
        // For a pop this is the screen of the zero ScreenId, which that case never looks at.
        const std::shared_ptr<GameState> named = screen(request.screen);
        switch (request.change)
        {
        case Change::Push:
            // Checked before covered is called, so a refused push leaves the current screen
            // undisturbed.
            if (std::find(stack.begin(), stack.end(), named) != stack.end())
                break;
            // The old screen hears of it before the new one is entered, while it is still on top.
            stack.back()->covered();
            enter(named);
            break;
        case Change::Pop:
            if (stack.size() < 2)
                break;
            // Leaves while still on the stack; the screen beneath gets uncovered and not init, so
            // it carries on where it held.
            stack.back()->leave();
            stack.pop_back();
            stack.back()->uncovered();
            break;
        case Change::Replace:
            // Only a screen standing alone is spared. With Play beneath Pause, a replace by Play
            // makes both leave, the pause first, and then enters Play anew through init.
            if (stack.size() == 1 && stack.back() == named)
                break;
            while (!stack.empty())
            {
                stack.back()->leave();
                stack.pop_back();
            }
            enter(named);
            break;
        }
    }
    // Cleared only after the loop: doing it earlier would lose what the screens asked for
    // meanwhile. An early return for an empty stack keeps the requests instead.
    requests.clear();
}

void GameStateManager::enter(const std::shared_ptr<GameState>& next)
{
    // On the stack before init runs, so current and isCurrent already name the new screen during
    // its init.
    stack.push_back(next);
    next->init(context);
}

bool GameStateManager::handleEvent(const sf::Event& event)
{
    return offerFromTheTop(stack, [&event](GameState& screen) { return screen.handleEvent(event); });
}

bool GameStateManager::handleGamepad(const MenuInput::Press& press)
{
    return offerFromTheTop(stack, [&press](GameState& screen) { return screen.handleGamepad(press); });
}

bool GameStateManager::escapeTapped()
{
    return offerFromTheTop(stack, [](GameState& screen) { return screen.escapeTapped(); });
}

void GameStateManager::update(float deltaTime)
{
    if (!stack.empty())
        stack.back()->update(deltaTime);
}

GameState* GameStateManager::current() const
{
    return stack.empty() ? nullptr : stack.back().get();
}

bool GameStateManager::isCurrent(ScreenId id) const
{
    return !stack.empty() && stack.back() == screen(id);
}

std::shared_ptr<GameState> GameStateManager::screen(ScreenId id) const
{
    switch (id)
    {
    case ScreenId::Play:
        return playState;
    case ScreenId::MainMenu:
        return mainMenuState;
    case ScreenId::Death:
        return deathState;
    case ScreenId::Pause:
        return pauseState;
    case ScreenId::Options:
        return optionsState;
    case ScreenId::Credits:
        return creditsState;
    case ScreenId::Online:
        return onlineState;
    case ScreenId::Lobby:
        return lobbyState;
    case ScreenId::LevelPicker:
        return levelPickerState;
    case ScreenId::Join:
        return joinState;
    case ScreenId::Tally:
        return tallyState;
    case ScreenId::Winner:
        return winnerState;
    }
    // Reached only by a value that none of the cases lists.
    return nullptr;
}
