#pragma once

#include "core/BotSkill.hpp"
#include "bots/BotView.hpp"
#include "bots/BulletForecast.hpp"
#include "bots/WallField.hpp"
#include "core/RandomGenerator.hpp"
#include "core/SeatInput.hpp"

#include <array>
#include <cstdint>
#include <vector>

// A computer player on one seat. Each step it is shown what is on the
// screen and gives what the seat holds, as keys or a pad would. It sees the
// bullets and the other players only as they were its reaction time ago;
// from there it looks about a second ahead along a handful of moves (the
// eight ways and standing still, held or let go early, with and without a
// dash) and takes the one that keeps it clear of bullets, in open floor
// away from the walls. Normal and Hard shove an opponent into a bullet when
// that is safe; Easy reacts late, looks less far, never plans a dash and
// now and then simply goes the wrong way.
class Bot
{
public:
    Bot(unsigned seat, BotSkill skill, std::uint64_t seed);
    // It points into itself.
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // A forecast that bots of one skill, deciding on the same steps, share.
    struct SharedForecast
    {
        std::uint64_t stamp = ~std::uint64_t(0);
        BulletForecast forecast;
    };

    // What the seat holds on the step `now` shows; with `shared`, a
    // forecast other bots of its skill may already have made this step.
    SeatInput decide(const BotView& now, SharedForecast* shared = nullptr);

    // Steps between a thing happening and the bot reacting to it.
    static unsigned reactionSteps(BotSkill skill);

    unsigned seat;
    BotSkill skill;

private:
    struct Move
    {
        // Unit length, or zero to stand.
        sf::Vector2f way;
        // Steps the way is held before letting go.
        unsigned holdSteps;
        bool dash;
        // Steered as a stick, for a way that is not one of the eight.
        bool exact;
        // The opponent a dash means to shove, or seatCount for none.
        unsigned target;
    };
    struct Reckoning
    {
        float cost;
        // Seconds to the first predicted hit, or a large number.
        float firstHit;
    };

    const BotView& delayedView() const;
    void plan(const BotView& now, const BotView& seen, unsigned age, SharedForecast* shared);
    Reckoning reckon(const Move& move, const SeenPlayer& self, const BotView& now, const BotView& seen,
                     unsigned age) const;
    bool blocked(sf::Vector2f position, float radius) const;
    // From the body's edge to the nearest wall; negative inside one.
    float wallDistance(sf::Vector2f position, float radius) const;
    SeatInput inputFor(const Move& move) const;

    RandomGenerator random;
    // The views of the last reaction time, oldest first from `seenCount`.
    std::vector<BotView> history;
    std::uint64_t seenCount = 0;
    SharedForecast ownForecast;
    // The forecast of the latest plan: the bot's own or a shared one.
    const BulletForecast* forecast = &ownForecast.forecast;
    // Where each other player is at each moment of the forecast.
    std::array<std::vector<sf::Vector2f>, BotView::seatCount> opponentPaths;
    WallField walls;
    std::vector<Move> moves;
    Move chosen{};
    unsigned stepsSinceChoice = 0;
    unsigned stepsUntilDecision = 0;
};
