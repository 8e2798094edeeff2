/*
 * Ranks the players by steps survived, shows the outcome and returns to the main menu once
 * idleTime reaches its limit. On entry, init fills results from the score components, drops the
 * seats that were not in play and logs the rest; only then does it let the base reset the objects
 * and build the widgets. Input that counts resets idleTime and still goes on to the base, which
 * turns it into commands for menuCommand. The buttons, Back and the timeout only queue a screen
 * change, so the screen stays whole until applyRequests runs.
 */
#include "states/DeathState.hpp"

#include "assets/AssetFiles.hpp"
#include "core/Constants.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "simulation/GameSession.hpp"
#include "simulation/Match.hpp"
#include "states/GameStateManager.hpp"
#include "states/PlayState.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{

constexpr float screenCentreX = designWidth / 2.f;
// Under the picture's title.
constexpr float headingY = 595;
// Below the heading, one column per player.
constexpr float portraitY = 730;
constexpr float columnWidth = 260;
const sf::Vector2f portraitSize(100, 100);
const sf::Vector2f buttonSize(320, 84);
constexpr float buttonY = 950;
constexpr float buttonGap = 40;

// Indexed by a rank that starts at 0; there are four entries, so a larger rank must be capped or
// kept out before it gets here.
const char* const rankNames[] = {"1st", "2nd", "3rd", "4th"};

std::shared_ptr<gui::Label> createResultLabel(const std::string& text, unsigned textSize, float centreX, float y)
{
    auto label = gui::Label::create(text);
    label->setTextSize(textSize);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    // The origin is the middle of the top edge, so centreX centres the text whatever its length
    // and y is its top.
    label->setOrigin(0.5f, 0);
    label->setPosition(centreX, y);
    return label;
}

} // namespace

std::vector<DeathState::Result> DeathState::rankPlayers(GameObjectManager& objects)
{
    std::vector<Result> ranked;
    const auto players = objects.getPlayers();
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        Result result;
        result.player = i;
        // A player without a score component keeps the zeros of Result and so ranks among the
        // shortest lived.
        if (auto score = players[i]->getComponent<ScoreComponent>())
        {
            result.score = score->score;
            result.stepsSurvived = score->stepsSurvived;
        }
        ranked.push_back(result);
    }
    // The sort has to be stable: players with equal steps stay in registry order, which a plain
    // sort would not promise.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Result& first, const Result& second) {
        return first.stepsSurvived > second.stepsSurvived;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i)
    {
        // Steps of 730, 480, 480 and 200 give the ranks 0, 1, 1 and 3: a tie copies the rank
        // before it, and otherwise the rank is the position, which skips the shared places by
        // itself.
        const bool sameAsBefore = i > 0 && ranked[i].stepsSurvived == ranked[i - 1].stepsSurvived;
        ranked[i].rank = sameAsBefore ? ranked[i - 1].rank : i;
        // Only the steps of the next entry are read here, as its rank has not been set yet.
        // Without this look ahead, the first of a tied group would not be marked as tied.
        const bool sameAsNext = i + 1 < ranked.size() && ranked[i].stepsSurvived == ranked[i + 1].stepsSurvived;
        ranked[i].tied = sameAsBefore || sameAsNext;
    }
    return ranked;
}

std::string DeathState::describe(const std::vector<Result>& ranked)
{
    std::string text = "Results:";
    for (std::size_t i = 0; i < ranked.size(); ++i)
    {
        const Result& result = ranked[i];
        // The cap at 3 keeps the lookup inside rankNames: a fifth place or later is logged as
        // "4th".
        text += std::string(i > 0 ? "," : "") + " " + rankNames[std::min<std::size_t>(result.rank, 3)] +
                (result.tied ? " (tie)" : "") + " player " + std::to_string(result.player + 1) + " (" +
                std::to_string(result.score) + " points, " + std::to_string(result.stepsSurvived) + " steps)";
    }
    return text;
}

std::string DeathState::heading(const Match& match)
{
    const int winner = match.winner();
    if (match.solo() || winner == Match::nobody)
        return "Every player has fallen";
    return "Player " + std::to_string(winner + 1) + " wins the match";
}

std::string DeathState::timeSurvived(int steps)
{
    // Rounded rather than cast, since the division may land just below a whole number and a cast
    // would then lose a step per second.
    const int stepsPerSecond = static_cast<int>(std::lround(1 / stepSeconds));
    // Whole numbers do the cutting: at 60 steps per second, 739 steps make 7390 / 60 = 123 tenths,
    // shown as "12.3 s".
    const int tenths = steps * 10 / stepsPerSecond;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

bool DeathState::init(const ScreenContext& screenContext)
{
    // The scores are read before anything is switched: a new game would zero them.
    results = rankPlayers(*screenContext.gameObjectManager);
    // Players who sat the game out have no result.
    const auto players = screenContext.gameObjectManager->getPlayers();
    // One bit per seat, the lowest for playerIndex 0: a mask of binary 0101 keeps the players with
    // index 0 and 2. A player without a controller is kept whatever the mask says.
    const std::uint8_t seatsInPlay = screenContext.session->simulation.seatsInPlay;
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [&](const Result& result) {
                                     const auto controller = players[result.player]->getComponent<PlayerController>();
                                     return controller && !(seatsInPlay & (1u << controller->playerIndex));
                                 }),
                  results.end());
    // The same screen object serves game after game, so the idle time left from the last visit has
    // to go, or the results would vanish early.
    idleTime = 0;
    Debug::log<DeathState>(describe(results), LogLevel::Info);

    // Sets context, which the code below relies on, and switches all objects off; the picture and
    // the jukebox can only be switched on after it.
    GameState::init(screenContext);
    for (const char* name : {assetFiles::gameOverScreen.key, "Jukebox"})
    {
        if (auto object = context->gameObjectManager->findObject(name))
            object->setActive(true);
    }

    auto& gui = *context->gui;
    gui.removeAllWidgets();
    gui.add(createResultLabel(heading(context->session->match), 40, screenCentreX, headingY), "");

    // Centres the row of columns: four results start 260 * 3 / 2 = 390 left of the centre, and a
    // single one sits right on it. With no results the loop below does not run.
    const float firstCentreX = screenCentreX - columnWidth * (static_cast<float>(results.size()) - 1) / 2;
    for (std::size_t rank = 0; rank < results.size() && rank < PlayState::portraitFiles.size(); ++rank)
    {
        const float centreX = firstCentreX + columnWidth * static_cast<float>(rank);
        auto texture = std::make_shared<gui::Texture>();
        // The portrait follows the player's number and not the place, so players keep their
        // picture wherever they finish.
        texture->load(PlayState::portraitFiles[results[rank].player]);
        auto portrait = gui::Picture::create(texture);
        portrait->setSize(portraitSize);
        portrait->setPosition(centreX - portraitSize.x / 2, portraitY);

        const Result& result = results[rank];
        const std::string place = std::string(rankNames[result.rank]) + (result.tied ? " (tie)" : "");
        gui.add(createResultLabel(place, 28, centreX, portraitY - 44), "");
        gui.add(portrait, "");
        const float scoreY = portraitY + portraitSize.y + 8;
        gui.add(createResultLabel(std::to_string(result.score), 44, centreX, scoreY), "");
        gui.add(createResultLabel(timeSurvived(result.stepsSurvived), 26, centreX, scoreY + 52), "");
    }

    auto* states = context->gameStateManager;
    auto* session = context->session;
    // Half the width of the row: three buttons of 320 and two gaps of 40 make 1040, and 1.5 * 320
    // + 40 = 520 lies left of the centre.
    const float firstButtonX = screenCentreX - buttonSize.x * 1.5f - buttonGap;
    // The callback may ask for another screen from inside the button's own handler, because
    // replace only queues: the widgets are not removed while the click is still being handled.
    auto retry = createTextButton("Retry", {firstButtonX, buttonY}, buttonSize, *context->soundManager,
                                  [states] { states->replace(ScreenId::Play); });
    // The game just seen, once more from its replay.
    auto watch = createTextButton("Watch replay", {firstButtonX + buttonSize.x + buttonGap, buttonY}, buttonSize,
                                  *context->soundManager, [states, session] {
                                      session->watchNext(session->replay);
                                      states->replace(ScreenId::Play);
                                  });
    auto menu = createTextButton("Main menu", {firstButtonX + 2 * (buttonSize.x + buttonGap), buttonY}, buttonSize,
                                 *context->soundManager, [this] { backToMainMenu(); });
    gui.add(retry, "");
    gui.add(watch, "");
    gui.add(menu, "");
    gui.setFocusedWidget(retry);
    return true;
}

void DeathState::update(float deltaTime)
{
    // Reaching the limit again before the queued change is carried out does no harm: a second
    // request for the main menu is skipped once that is the only screen.
    idleTime += deltaTime;
    if (idleTime >= idleLimit)
        backToMainMenu();
}

bool DeathState::handleEvent(const sf::Event& event)
{
    // Only keys that mean something here count: a player still holding a
    // movement key from the game would otherwise keep the results up for ever.
    const bool menuKey =
        event.type == sf::Event::KeyPressed && MenuInput::commandForKey(event.key.code) != MenuCommand::None;
    if (menuKey || event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseButtonPressed ||
        event.type == sf::Event::MouseWheelScrolled)
        idleTime = 0;
    return GameState::handleEvent(event);
}

bool DeathState::handleGamepad(const MenuInput::Press& press)
{
    // Counts for any press, even one whose command means nothing here, unlike the keys in
    // handleEvent.
    idleTime = 0;
    return GameState::handleGamepad(press);
}

bool DeathState::menuCommand(MenuCommand command)
{
    return command == MenuCommand::Back ? backToMainMenu() : GameState::menuCommand(command);
}
