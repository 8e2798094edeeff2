#pragma once

#include "bots/Bot.hpp"
#include "core/BotSkill.hpp"
#include "bots/BotView.hpp"
#include "core/SeatInput.hpp"

#include <array>
#include <cstdint>
#include <memory>

class BulletPool;
class GameObjectManager;

// The seats computer players hold in a game: each step they look at the
// world once, together, and each bot's choice becomes its seat's input, in
// place of whatever that seat's keys or pad held.
class BotSeats
{
public:
    // The skill of each seat; Off for a person.
    void setSkills(const std::array<BotSkill, BotView::seatCount>& skills);
    BotSkill skillOf(unsigned seat) const;
    bool any() const;

    // A new game: every bot starts afresh, having seen nothing yet; its own
    // choices (Easy's mistakes) follow from the seed.
    void restart(std::uint64_t seed);
    // The bots' inputs for this step into their seats of `inputs`.
    void play(const GameObjectManager& objects, const BulletPool& bullets, StepInputs& inputs);

private:
    std::array<BotSkill, BotView::seatCount> skills{};
    std::array<std::unique_ptr<Bot>, BotView::seatCount> bots;
    BotView view;
    // One per skill, Off's unused.
    std::array<Bot::SharedForecast, 4> forecasts;
};
