/*
 * Runs one game on the play screen, from its seed to the change to the next screen. init starts
 * the game (live, online or watched) before it lays out the widgets, because the session that
 * startGame prepares decides which corners, countdown and key labels appear. Each update then lets
 * one source decide the end: the online match, the replay, or updateRound for a local game; after
 * that it refreshes the scores and fades corners that hide a player. The session's match carries
 * on from round to round, while init resets the widgets and sinceRoundEnded. Pausing pushes a
 * state on top instead of replacing this one.
 */
#include "states/PlayState.hpp"

#include "assets/AssetFiles.hpp"
#include "audio/SoundManager.hpp"
#include "core/BotSkill.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/Hexadecimal.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/WorldEffects.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Texture.hpp"
#include "input/InputManager.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsManager.hpp"
#include "net/NetMatch.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "render/SpriteComponent.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenParts.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <array>

namespace
{

constexpr float screenWidth = designWidth;
constexpr float screenHeight = designHeight;
constexpr float portraitScale = 1.5f;
constexpr unsigned botBadgeTextSize = 22;
constexpr unsigned counterTextSize = 30;

enum class Corner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// One player's portrait and score counter. buildCorner only creates and places them; they show
// once init adds them to the gui.
struct CornerWidgets
{
    std::shared_ptr<gui::Picture> portrait;
    std::shared_ptr<gui::Label> label;
};

// Everything is placed from the portrait's scaled size, so the order matters: load, scale, place
// the portrait, then place the counter relative to it.
CornerWidgets buildCorner(Corner corner, const std::string& portraitFile)
{
    auto texture = std::make_shared<gui::Texture>();
    // A portrait that fails to load costs only a warning; the corner is still built, so its
    // counter exists either way.
    if (!texture->load(portraitFile))
        Debug::log<PlayState>("Couldn't load portrait at: " + portraitFile, LogLevel::Warning);
    auto portrait = gui::Picture::create(texture);
    sf::Vector2f size = portrait->getSize() * portraitScale;
    portrait->setSize(size);

    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    // The portrait sits flush in its corner: one that is 150 by 120 after scaling goes to
    // (screenWidth - 150, screenHeight - 120) at the bottom right and to (0, 0) at the top left.
    const sf::Vector2f portraitPosition(right ? screenWidth - size.x : 0, bottom ? screenHeight - size.y : 0);
    portrait->setPosition(portraitPosition.x, portraitPosition.y);

    auto label = gui::Label::create("");
    // The bottom counters sit above their portraits, measured by the empty
    // label's height before the text size is set.
    const float labelY = bottom ? portraitPosition.y - label->getSize().y - 30 : size.y + 10;
    if (right)
    {
        // Right-hand counters grow to the left from their top-right corner, so
        // they stay on screen.
        label->setOrigin(1, 0);
        label->setPosition(screenWidth - 10, labelY);
    }
    else
    {
        // Left-hand counters keep the default origin, so they grow to the right from a fixed left
        // edge.
        label->setPosition(10, labelY);
    }

    const auto& renderer = label->getRenderer();
    renderer->setBackgroundColor(sf::Color::Transparent);
    renderer->setBorderColor(sf::Color::Transparent);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    label->setHorizontalAlignment(right ? gui::Label::HorizontalAlignment::Right
                                        : gui::Label::HorizontalAlignment::Left);
    label->setTextSize(counterTextSize);
    renderer->setTextColor(sf::Color::White);
    // A starting value; update overwrites it with the player's score.
    label->setText("0");
    return {portrait, label};
}

// "BOT HARD" across the foot of a computer player's portrait.
std::shared_ptr<gui::Label> botBadge(const gui::Picture& portrait, BotSkill skill)
{
    auto badge = gui::Label::create("BOT " + botSkillName(skill));
    badge->setTextSize(botBadgeTextSize);
    badge->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    badge->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    // As wide as the portrait and 22 * 1.6 = 35.2 high. Taking that height off the portrait's
    // lower edge makes the strip end flush with it, so the portrait must already have its final
    // size and position.
    const sf::Vector2f size(portrait.getSize().x, static_cast<float>(botBadgeTextSize) * 1.6f);
    badge->setSize(size.x, size.y);
    badge->setPosition(portrait.getPosition().x, portrait.getPosition().y + portrait.getSize().y - size.y);
    const auto& renderer = badge->getRenderer();
    renderer->setBackgroundColor(sf::Color(0, 0, 0, 170));
    renderer->setBorderColor(sf::Color::Transparent);
    renderer->setTextColor(sf::Color(255, 220, 90));
    return badge;
}

} // namespace

// Indexed like the players and the corners: top left, top right, bottom left, bottom right. The
// paths are relative to the working directory.
const std::array<std::string, 4> PlayState::portraitFiles = {
    std::string("../assets/") + assetFiles::portraits[0],
    std::string("../assets/") + assetFiles::portraits[1],
    std::string("../assets/") + assetFiles::portraits[2],
    std::string("../assets/") + assetFiles::portraits[3],
};

bool PlayState::init(const ScreenContext& screenContext)
{
    // The base's init comes first because startGame already works through context. startGame in
    // turn must precede the widgets, which depend on seatsInPlay, isWatching, isOnline and
    // roundsPlayed.
    GameState::init(screenContext);
    startGame();

    auto& gui = *context->gui;
    gui.removeAllWidgets();

    const std::size_t playerCount = context->gameObjectManager->players.size();

    // All four corners are built even if fewer are shown: update writes scores through the four
    // label members without a null check, also for seats that are not in play.
    const std::array<CornerWidgets, 4> corners = {
        buildCorner(Corner::TopLeft, portraitFiles[0]),
        buildCorner(Corner::TopRight, portraitFiles[1]),
        buildCorner(Corner::BottomLeft, portraitFiles[2]),
        buildCorner(Corner::BottomRight, portraitFiles[3]),
    };
    topLeftLabel = corners[0].label;
    topRightLabel = corners[1].label;
    bottomLeftLabel = corners[2].label;
    bottomRightLabel = corners[3].label;

    // Only the corners of players in the game are shown.
    shownPortraits.clear();
    const auto players = context->gameObjectManager->getPlayers();
    const std::uint8_t seatsInPlay = context->session->simulation.seatsInPlay;
    for (std::size_t i = 0; i < corners.size() && i < playerCount; ++i)
    {
        // Stays null for a corner that is skipped below; update checks for that before it touches
        // the veil.
        fallenVeils[i] = nullptr;
        // The seat comes from the controller's playerIndex, not from i. A player without a
        // controller cannot be matched to a seat and keeps its corner.
        const auto controller = players[i]->getComponent<PlayerController>();
        if (controller && !(seatsInPlay & (1u << controller->playerIndex)))
            continue;
        gui.add(corners[i].portrait, "");
        gui.add(corners[i].label, "");
        // A watched replay does not say who was a bot.
        const BotSkill skill = context->settingsManager && !context->session->isWatching()
                                   ? context->settingsManager->getBotSkill(static_cast<unsigned>(i))
                                   : BotSkill::Off;
        if (skill != BotSkill::Off)
            gui.add(botBadge(*corners[i].portrait, skill), "");
        shownPortraits.push_back(corners[i].portrait);
        // The veil covers exactly the portrait and is added after it and the badge. It starts
        // hidden, and update shows it while the player is inactive.
        fallenVeils[i] = screenParts::createVeil(corners[i].portrait->getPosition(), corners[i].portrait->getSize(),
                                                 sf::Color(40, 40, 40, 190));
        fallenVeils[i]->setVisible(false);
        gui.add(fallenVeils[i], "");
    }

    // The old widgets left the gui with removeAllWidgets, so the pointers to them are dropped too.
    // A null countdownLabel also tells updateRound that there is no countdown to draw.
    countdownLabel = nullptr;
    controlsLabels.clear();
    // Negative means the round is still running; from 0 upwards it is the time since the round
    // ended.
    sinceRoundEnded = -1;
    // Online games are single games without the countdown.
    if (!context->session->isWatching() && !context->session->isOnline())
    {
        // White: in play amber is the dash gauge's colour.
        countdownLabel = screenParts::createText("3", 200, screenWidth / 2, screenHeight / 2 - 140, sf::Color::White);
        countdownLabel->getRenderer()->setTextStyle(sf::Text::Bold);
        gui.add(countdownLabel, "");
        // The keys are shown only in the first round of a match; later rounds start with the
        // countdown alone.
        if (context->session->match.roundsPlayed == 0)
            addControlsLabels();
    }

    replayLabel = nullptr;
    if (context->session->isWatching())
    {
        replayLabel = gui::Label::create("Replay 1x");
        replayLabel->setTextSize(counterTextSize);
        // Anchored at the middle of its top edge, so the label stays centred when update changes
        // the speed in its text.
        replayLabel->setOrigin(0.5f, 0);
        replayLabel->setPosition(screenWidth / 2, 10);
        replayLabel->getRenderer()->setBackgroundColor(sf::Color::Transparent);
        replayLabel->getRenderer()->setBorderColor(sf::Color::Transparent);
        replayLabel->getRenderer()->setTextColor(sf::Color::White);
        gui.add(replayLabel, "");
    }
    return true;
}

// Puts a label with the controls over each player in play. It reads the players' positions once,
// so the labels stay where they are until updateRound hides them after controlsSteps.
void PlayState::addControlsLabels()
{
    SettingsManager& settings = *context->settingsManager;
    const std::uint8_t seatsInPlay = context->session->simulation.seatsInPlay;
    for (const auto& player : context->gameObjectManager->getPlayers())
    {
        const auto controller = player->getComponent<PlayerController>();
        if (!controller || !(seatsInPlay & (1u << controller->playerIndex)))
            continue;
        // Settings are keyed by names that count from 1: playerIndex 0 is "player1".
        const std::string name = "player" + std::to_string(controller->playerIndex + 1);
        const auto key = [&](const char* action) {
            // A bound key without a name in the table shows as "?" instead of ending the lookup
            // with an invalid iterator.
            const auto found = keyCodeToName.find(settings.getKeyBinding(name, action));
            return found == keyCodeToName.end() ? std::string("?") : found->second;
        };
        const std::string text =
            settings.usesController(controller->playerIndex)
                ? "Stick moves, " + buttonNames.at(settings.getDashButton(name)) + " dashes"
                : key("up") + " " + key("left") + " " + key("down") + " " + key("right") + ", " + key("dash") +
                      " dashes";
        // Above the character, clear of its dash gauge below, and on the screen.
        auto label = screenParts::createText(text, 24, 0, std::max(0.f, player->getPosition().y - 48));
        label->getRenderer()->setBackgroundColor(screenParts::plate);
        // A grey-blue edge: in play amber is the dash gauge's colour.
        label->getRenderer()->setBorderColor(sf::Color(150, 160, 190));
        label->getRenderer()->setBorders(2);
        label->getRenderer()->setPadding(8, 4, 8, 4);
        // Measured only now, with the text, borders and padding set, because the clamp below needs
        // the final width.
        const float halfWidth = label->getSize().x / 2;
        const float playerCentreX = player->getPosition().x + 32;
        // Centres the label on the player but keeps both ends on the screen: with a half width of
        // 120, a player centred at 42 gets a label centred at 120, whose left edge is at 0. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when a label is wider than the screen.
        label->setPosition(std::clamp(playerCentreX, halfWidth, std::max(halfWidth, screenWidth - halfWidth)),
                           label->getPosition().y);
        context->gui->add(label, "");
        controlsLabels.push_back(label);
    }
}

// Brings the match to its next round before the live game starts. There are three cases: no match
// yet, so one is made from the settings; a finished match, which starts again with the same seats;
// or a match under way, which just goes on to its next round.
void PlayState::prepareRound()
{
    Match& match = context->session->match;
    SettingsManager& settings = *context->settingsManager;
    Simulation& simulation = context->session->simulation;
    if (match.playerCount() == 0)
    {
        Match::Seats seats{};
        // A seat joins only if it lies within the chosen number of players and the simulation has
        // a controller for it; other seats keep their zero-initialised kind.
        for (unsigned seat = 0; seat < Match::seatCount && seat < settings.getPlayers(); ++seat)
        {
            if (simulation.seat(seat))
                seats[seat] = settings.usesController(seat) ? SeatKind::Pad : SeatKind::Keys;
        }
        match.start(seats, settings.getRounds());
    }
    else if (match.over())
        match.start(match.seats, settings.getRounds());
    match.startRound();
    // A level in which no seat joined the match leaves all seats open instead of closing every
    // one.
    simulation.seatsInPlay = match.playerCount() > 0 ? match.seatsInPlay() : Simulation::allSeats;
    // Fire is held for as many steps as the countdown lasts, so both must use the same constant.
    simulation.holdFireSteps = countdownSteps;
}

// Picks the kind of game in a fixed order: online, then a replay, then a live one. Only the online
// and live branches bind controls; a watched game leaves the bindings as the reset left them.
void PlayState::startGame()
{
    // Fresh bindings for every game: the players bind theirs again below.
    context->inputManager->reset();
    GameSession& session = *context->session;
    // The speed lives in the session, so a replay left at 4x or a round left in slow motion would
    // otherwise carry over into this game.
    session.speed = 1;
    if (session.playsOnlineNext())
    {
        const unsigned onlinePlayers = std::min(context->online->players(), Simulation::seatCount);
        // One bit for each online player, from seat 0 up: 3 players give (1 << 3) - 1 = 7, binary
        // 111, which is seats 0 to 2. The min above keeps the shift within the seats that exist.
        session.startOnline(static_cast<std::uint8_t>((1u << onlinePlayers) - 1));
        Debug::log<PlayState>("Online game seed " + hexadecimal(session.replay.seed), LogLevel::Info);
        for (const auto& player : context->gameObjectManager->players)
        {
            if (auto controller = player->getComponent<PlayerController>())
                controller->bindControls();
        }
    }
    else if (session.watchesNext())
    {
        session.startWatching();
        Debug::log<PlayState>("Watching the replay of game seed " + hexadecimal(session.replay.seed),
                              LogLevel::Info);
    }
    else
    {
        // Sets the seats in play and the held fire on the simulation before startLive begins the
        // game.
        prepareRound();
        // The same seed and the same inputs give the same game.
        const std::uint64_t seed = context->newGameSeed();
        Debug::log<PlayState>("Game seed " + hexadecimal(seed), LogLevel::Info);
        session.startLive(seed);
        for (const auto& player : context->gameObjectManager->players)
        {
            if (auto controller = player->getComponent<PlayerController>())
                controller->bindControls();
        }
    }
    context->effects->restart();
    context->soundManager->play(SoundEffect::GameStart);
}

void PlayState::leave()
{
    // However the game ends (everyone out, or left from the pause), it ends
    // with its checksum and its replay.
    context->session->finish();
}

// Decides whether the game is over, then refreshes the corners. The screen change is requested
// from here, but in most cases the rest of the method still runs, so the last scores and fallen
// players are shown.
void PlayState::update(float deltaTime)
{
    if (!context)
        return;
    const auto players = context->gameObjectManager->getPlayers();

    // Over when no player is alive; without any player at all, over at once.
    allPlayersDead = true;
    for (const auto& player : players)
    {
        if (player->active)
        {
            allPlayersDead = false;
            break;
        }
    }

    // Online, the world on screen may be a prediction: the game ends only on
    // a step every machine confirmed, and a stopped match goes back to the
    // lobby, which says why.
    if (context->session->isOnline())
    {
        // The online match is looked at before any local state: a stopped match returns at once,
        // while a finished one goes on to write its final scores below.
        const NetMatch& match = *context->online;
        if (match.phase() == NetMatch::Phase::Stopped)
        {
            context->session->finish();
            context->gameStateManager->replace(ScreenId::Lobby);
            return;
        }
        if (match.session.finished())
        {
            context->session->finish();
            context->soundManager->play(SoundEffect::Results);
            context->gameStateManager->replace(ScreenId::Death);
        }
    }
    else if (!context->session->isWatching())
        updateRound(deltaTime);
    // A watched replay ends where its game did, or where it was left.
    else if (allPlayersDead || context->session->replayRanOut())
    {
        context->session->finish();
        context->soundManager->play(SoundEffect::Results);
        context->gameStateManager->replace(ScreenId::Death);
    }

    if (players.empty())
        return;

    const std::array<std::shared_ptr<gui::Label>, 4> labels = {topLeftLabel, topRightLabel, bottomLeftLabel,
                                                               bottomRightLabel};
    for (std::size_t i = 0; i < players.size() && i < labels.size(); ++i)
    {
        if (auto score = players[i]->getComponent<ScoreComponent>())
            labels[i]->setText(std::to_string(score->score));
        // Greyed as soon as the player falls.
        if (fallenVeils[i])
            fallenVeils[i]->setVisible(!players[i]->active);
    }
    if (replayLabel)
        replayLabel->setText("Replay " + std::to_string(static_cast<int>(context->session->speed)) + "x");
    clearPlayers();
}

// Fades a corner while an active player's sprite overlaps it, so that nobody is hidden behind the
// portrait or the counter. It is worked out afresh on each update, and the corner turns opaque
// again once the player has moved away.
void PlayState::clearPlayers()
{
    const std::array<std::shared_ptr<gui::Label>, 4> labels = {topLeftLabel, topRightLabel, bottomLeftLabel,
                                                               bottomRightLabel};
    for (std::size_t i = 0; i < shownPortraits.size(); ++i)
    {
        const auto& portrait = shownPortraits[i];
        const auto& label = labels[i];
        sf::FloatRect corner(portrait->getPosition(), portrait->getSize());
        // A label's position is that of its origin. For right-hand counters, whose origin is 1,
        // the full width is taken off to get the left edge; for left-hand ones nothing is.
        const sf::FloatRect counter(label->getPosition() - sf::Vector2f(label->getOrigin().x * label->getSize().x, 0),
                                    label->getSize());
        const float left = std::min(corner.left, counter.left);
        const float top = std::min(corner.top, counter.top);
        // The smallest rectangle around both widgets, including the gap between them: a portrait
        // at (0, 0) of 150 by 120 and a counter at (10, 130) of 40 by 36 give (0, 0) with 150 by
        // 166.
        corner = sf::FloatRect(left, top, std::max(corner.left + corner.width, counter.left + counter.width) - left,
                               std::max(corner.top + corner.height, counter.top + counter.height) - top);
        bool playerBeneath = false;
        for (const auto& player : context->gameObjectManager->players)
        {
            const auto sprite = player->getComponent<SpriteComponent>();
            if (player->active && sprite && sprite->sprite && sprite->sprite->getGlobalBounds().intersects(corner))
                playerBeneath = true;
        }
        const float opacity = playerBeneath ? seeThroughOpacity : 1.f;
        portrait->setOpacity(opacity);
        sf::Color text = label->getRenderer()->getTextColor();
        // Only the alpha changes, so the counter keeps its colour. It is set from 255 each time
        // rather than scaled from the current alpha, which would fade it further with every
        // update.
        text.a = static_cast<sf::Uint8>(255 * opacity);
        label->getRenderer()->setTextColor(text);
    }
}

// Takes a local round through its stages: countdown, play, the winner's moment in slow motion, and
// then the next screen. The countdown and the key labels follow simulation steps, while the
// winner's moment is measured in real time.
void PlayState::updateRound(float deltaTime)
{
    GameSession& session = *context->session;
    Match& match = session.match;
    const std::uint32_t steps = session.simulation.steps;
    if (countdownLabel)
    {
        // A third of the countdown for each number. If countdownSteps were 180, steps 0 to 59
        // would show 3, 60 to 119 show 2, 120 to 179 show 1, and 180 to 239 "Go!"; from 240 the
        // label is hidden.
        const std::uint32_t stepsPerSecond = countdownSteps / 3;
        countdownLabel->setVisible(steps < countdownSteps + stepsPerSecond && sinceRoundEnded < 0);
        countdownLabel->setText(steps < countdownSteps ? std::to_string(3 - steps / stepsPerSecond) : "Go!");
    }
    const bool keysShown = steps < controlsSteps;
    // Checked before the labels are hidden below, so the message is logged once, on the update
    // that hides them.
    if (!keysShown && !controlsLabels.empty() && controlsLabels.front()->isVisible())
        Debug::log<PlayState>("The players' keys are hidden", LogLevel::Info);
    for (const auto& label : controlsLabels)
        label->setVisible(keysShown);

    // A level without players has no round to play.
    if (match.playerCount() == 0)
    {
        context->gameStateManager->replace(ScreenId::Death);
        return;
    }
    if (sinceRoundEnded < 0)
    {
        Match::Standing standing{};
        for (unsigned seat = 0; seat < Match::seatCount; ++seat)
        {
            const PlayerController* player = session.simulation.seat(seat);
            // An empty seat counts as fallen, just like a player who is no longer active.
            standing[seat] = player && player->owner->active;
        }
        if (!match.roundOver(standing))
            return;
        match.endRound(standing);
        // From here on the round counts as ended, so later updates skip the check above and
        // endRound is not called again while the winner's moment runs.
        sinceRoundEnded = 0;
        // The last fall in slow motion.
        session.speed = winnerMomentSpeed;
        context->soundManager->play(SoundEffect::RoundWon);
        // The shake needs both the player's setting and a view callback; without either, the slow
        // motion still plays.
        if (context->settingsManager->getScreenShake() && context->shakeView)
            context->shakeView(winnerMomentLength);
        return;
    }
    // Real time: the steps come slower while the world is slowed.
    sinceRoundEnded += deltaTime / session.speed;
    // The world stays on screen until the winner's moment has passed in full.
    if (sinceRoundEnded < winnerMomentLength)
        return;
    session.speed = 1;
    ScreenId next = ScreenId::Tally;
    // Solo is tested first, so a match with one player goes to the Death screen even if it is also
    // over. Otherwise a finished match shows its winner, and an unfinished one the tally between
    // rounds.
    if (match.solo())
        next = ScreenId::Death;
    else if (match.over())
        next = ScreenId::Winner;
    context->gameStateManager->replace(next);
    sinceRoundEnded = -1;
}

bool PlayState::handleEvent(const sf::Event& event)
{
    // Events may arrive before init has set the context; without one, the game counts as neither
    // watched nor online.
    const bool watching = context && context->session->isWatching();
    // Nobody plays on in a window that is not in front; a replay, which
    // nobody plays, runs on behind other windows, and so does an online
    // game, which the other machines play on.
    if (event.type == sf::Event::LostFocus)
        return !watching && !(context && context->session->isOnline()) && menuCommand(MenuCommand::Pause);
    // The number keys change the speed only in a replay. In a live game, and for keys without a
    // speed, the event goes on to the base class.
    if (event.type == sf::Event::KeyPressed && watching && speedOf(event.key.code) > 0)
    {
        context->session->speed = speedOf(event.key.code);
        return true;
    }
    return GameState::handleEvent(event);
}

// Returns 0 for a key that sets no speed, which handleEvent takes as "not a speed key". The number
// row and the number pad work alike.
float PlayState::speedOf(sf::Keyboard::Key key)
{
    switch (key)
    {
    case sf::Keyboard::Num1:
    case sf::Keyboard::Numpad1:
        return 1;
    case sf::Keyboard::Num2:
    case sf::Keyboard::Numpad2:
        return 2;
    case sf::Keyboard::Num4:
    case sf::Keyboard::Numpad4:
        return 4;
    default:
        return 0;
    }
}

bool PlayState::escapeTapped()
{
    return menuCommand(MenuCommand::Pause);
}

// Answers Pause alone and returns false for other commands. The pause goes on top of this state,
// so popping it returns to the same game without running startGame again.
bool PlayState::menuCommand(MenuCommand command)
{
    if (command != MenuCommand::Pause || !context)
        return false;
    context->gameStateManager->push(ScreenId::Pause);
    return true;
}
