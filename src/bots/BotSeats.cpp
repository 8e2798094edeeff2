/*
 * Keeps one bot for each seat whose skill is not Off and has them all choose from a single look at
 * the world per step. Setting the skills rebuilds the bots at once with seed 0, so a restart with
 * the game's own seed has to come after it.
 */
#include "bots/BotSeats.hpp"

#include "core/RandomGenerator.hpp"

void BotSeats::setSkills(const std::array<BotSkill, BotView::seatCount>& seatSkills)
{
    skills = seatSkills;
    restart(0);
}

BotSkill BotSeats::skillOf(unsigned seat) const
{
    return seat < skills.size() ? skills[seat] : BotSkill::Off;
}

bool BotSeats::any() const
{
    for (BotSkill skill : skills)
    {
        if (skill != BotSkill::Off)
            return true;
    }
    return false;
}

void BotSeats::restart(std::uint64_t seed)
{
    forecasts.fill(Bot::SharedForecast());
    std::uint64_t counter = seed;
    for (unsigned seat = 0; seat < BotView::seatCount; ++seat)
    {
        // Drawn for Off seats too, so a seat's seed does not depend on which other seats hold
        // bots.
        const std::uint64_t botSeed = RandomGenerator::splitMix64(counter);
        bots[seat] = skills[seat] == BotSkill::Off ? nullptr : std::make_unique<Bot>(seat, skills[seat], botSeed);
    }
}

void BotSeats::play(const GameObjectManager& objects, const BulletPool& bullets, StepInputs& inputs)
{
    if (!any())
        return;
    view.look(objects, bullets);
    for (unsigned seat = 0; seat < BotView::seatCount; ++seat)
    {
        if (bots[seat])
            inputs[seat] = bots[seat]->decide(view, &forecasts[static_cast<std::size_t>(skills[seat])]);
    }
}
