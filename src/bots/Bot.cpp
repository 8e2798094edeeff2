/*
 * Steers one seat by playing candidate moves forward in time and taking the cheapest. decide
 * stores each view in a ring, then either carries on with the chosen move or has plan make a new
 * choice, and inputFor turns the result into keys or a stick. The bot knows its own body and the
 * walls from the current view, but the other players and the forecast from a delayed one, carried
 * forward by its age. plan has to set up the walls, the forecast and the opponents' paths before
 * reckon, which reads all three. Time is counted in calls of decide, so it expects one call per
 * step.
 */
#include "bots/Bot.hpp"

#include "simulation/Simulation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// How each skill plays.
struct Traits
{
    unsigned reactionSteps;
    // The look-ahead: this many moments, this many steps apart.
    unsigned samples;
    unsigned stepsPerSample;
    // A fresh choice every this many steps, plus up to `decisionJitter` more.
    unsigned decisionSteps;
    unsigned decisionJitter;
    bool plansDashes;
    bool shoves;
    // The chance of a choice being a wrong one, and of dashing in a panic
    // when a bullet is about to hit.
    float mistakeChance;
    float panicDashChance;
};

Traits traitsOf(BotSkill skill)
{
    switch (skill)
    {
    case BotSkill::Easy:
        return {18, 10, 3, 8, 6, false, false, 0.08f, 0.5f};
    case BotSkill::Normal:
        return {11, 16, 3, 3, 0, true, true, 0.0f, 0.0f};
    case BotSkill::Hard:
    case BotSkill::Off:
        break;
    }
    // Hard, and Off as well: 20 samples 3 steps apart look 60 steps ahead, and with one decision
    // step and no jitter a living bot plans on each call.
    return {6, 20, 3, 1, 0, true, true, 0.0f, 0.0f};
}

// What a choice costs: a hit outweighs everything, a near miss costs
// something, so do walls close by, the edge of the floor and opponents who
// could shove; a dash is kept for when it is needed.
constexpr float hitCost = 1000;
constexpr float nearCost = 40;
constexpr float nearBand = 24;
constexpr float wallCost = 30;
constexpr float wallBand = 180;
constexpr float centreCost = 8;
constexpr float crowdCost = 12;
constexpr float crowdBand = 170;
constexpr float dashCost = 25;
constexpr float shoveReward = 120;
constexpr float keepChoiceBonus = 2;
// Closer than this to a bullet's hit counts as a hit: the forecast is not exact.
constexpr float safetyMargin = 3;
// Far beyond the seconds of any look-ahead, so a move without a hit can't pass the panic test in
// plan.
constexpr float neverHit = 1e9f;

// Sooner matters more: a later danger may still be dodged on a later choice.
float urgency(float seconds)
{
    // 1 at once, 1/2 after 0.4 seconds and 1/6 after 2 seconds.
    return 1 / (1 + 2.5f * seconds);
}

float lengthOf(sf::Vector2f v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Where a body seen at `start` has drifted `steps` steps later.
sf::Vector2f drifted(const SeenBody& body, unsigned steps, float drag)
{
    sf::Vector2f position = body.position;
    sf::Vector2f velocity = body.velocity;
    // Drag comes before the movement, the same order as in reckon. Only the position is returned;
    // callers that go on from there scale the velocity themselves by drag to the power of the
    // steps.
    for (unsigned i = 0; i < steps; ++i)
    {
        velocity *= drag;
        position += velocity * Simulation::stepTime;
    }
    return position;
}
} // namespace

Bot::Bot(unsigned seat, BotSkill skill, std::uint64_t seed) : seat(seat), skill(skill), random(seed)
{
    const Traits traits = traitsOf(skill);
    // One slot more than the delay, so the oldest view kept is exactly reactionSteps old: 6 steps
    // need 7 slots.
    history.resize(traits.reactionSteps + 1);
    const unsigned horizon = traits.samples * traits.stepsPerSample;
    // Standing still must stay first: it is the initial choice and never a dash, so plan has at
    // least one move to weigh. A target of seatCount means that nobody is to be shoved.
    moves.push_back({sf::Vector2f(0, 0), 0, false, false, BotView::seatCount});
    const float diagonal = std::sqrt(0.5f);
    const sf::Vector2f ways[] = {{0, -1}, {diagonal, -diagonal}, {1, 0},  {diagonal, diagonal},
                                 {0, 1},  {-diagonal, diagonal}, {-1, 0}, {-diagonal, -diagonal}};
    for (sf::Vector2f way : ways)
    {
        // Each way is held for the whole look-ahead or for 10 steps and then let go. That makes 17
        // moves, or 25 with the dashes.
        moves.push_back({way, horizon, false, false, BotView::seatCount});
        moves.push_back({way, 10, false, false, BotView::seatCount});
        if (traits.plansDashes)
            moves.push_back({way, horizon, true, false, BotView::seatCount});
    }
    chosen = moves.front();
}

unsigned Bot::reactionSteps(BotSkill skill)
{
    return traitsOf(skill).reactionSteps;
}

const BotView& Bot::delayedView() const
{
    // Needs at least one stored view, or newest would wrap around. With 7 slots and 10 views seen,
    // newest is 9 and the delay 6, so slot 3 is read; after only 3 views the delay shrinks to 2
    // and slot 0 is read.
    const std::uint64_t capacity = history.size();
    const std::uint64_t newest = seenCount - 1;
    const std::uint64_t delay = std::min<std::uint64_t>(capacity - 1, newest);
    return history[static_cast<std::size_t>((newest - delay) % capacity)];
}

SeatInput Bot::decide(const BotView& now, SharedForecast* shared)
{
    // Stored before the check for being alive, so the ring has no gaps in time.
    history[static_cast<std::size_t>(seenCount % history.size())] = now;
    ++seenCount;

    const SeenPlayer& self = now.players[seat];
    if (!self.alive)
        return SeatInput();

    if (stepsUntilDecision > 0)
    {
        --stepsUntilDecision;
        ++stepsSinceChoice;
        return inputFor(chosen);
    }

    const Traits traits = traitsOf(skill);
    // The same delay as delayedView uses, so the view is carried forward by exactly the steps it
    // lags behind.
    const unsigned age = static_cast<unsigned>(std::min<std::uint64_t>(seenCount - 1, traits.reactionSteps));
    plan(now, delayedView(), age, shared);
    // This call already uses up one step of the wait: Easy gets 7 plus 0 to 6, a new choice every
    // 8 to 14 steps.
    stepsUntilDecision = traits.decisionSteps - 1 + (traits.decisionJitter ? random.below(traits.decisionJitter + 1) : 0);
    return inputFor(chosen);
}

void Bot::plan(const BotView& now, const BotView& seen, unsigned age, SharedForecast* shared)
{
    const Traits traits = traitsOf(skill);
    const SeenPlayer& self = now.players[seat];
    walls.measure(now.walls, now.arena);

    std::vector<Move> choices = moves;
    if (traits.shoves && self.dashReady)
    {
        for (unsigned other = 0; other < BotView::seatCount; ++other)
        {
            const SeenPlayer& opponent = seen.players[other];
            if (other == seat || !opponent.alive)
                continue;
            const sf::Vector2f toOpponent = drifted(opponent.body, age, seen.dragPerStep) - self.body.position;
            const float distance = lengthOf(toOpponent);
            // Above 1 the division gives a sound direction. These moves join the copy only, since
            // their aim holds just for this plan.
            if (distance > 1 && distance < 320)
                choices.push_back({toOpponent / distance, traits.samples * traits.stepsPerSample, true, true, other});
        }
    }

    // Bots of one skill see the same thing on the same step: the first of
    // them to plan makes the forecast for all.
    const std::uint64_t stamp = (seenCount << 8) | (static_cast<std::uint64_t>(age) << 2) | static_cast<unsigned>(skill);
    if (!shared)
        shared = &ownForecast;
    // The age is at most 18, and 18 << 2 = 72 stays below the step count, which starts at bit 8.
    // Bots sharing a forecast must have counted the same number of views, or the stamps would not
    // match.
    if (shared->stamp != stamp)
    {
        shared->forecast.predict(seen, age, traits.samples, traits.stepsPerSample);
        shared->stamp = stamp;
    }
    forecast = &shared->forecast;

    // Where the others drift to at each moment, if they let go of their keys.
    for (unsigned other = 0; other < BotView::seatCount; ++other)
    {
        std::vector<sf::Vector2f>& path = opponentPaths[other];
        path.clear();
        SeenBody body = seen.players[other].body;
        // The position goes first: drifted applies the drag itself and needs the velocity from
        // before it is scaled down.
        body.position = drifted(body, age, seen.dragPerStep);
        body.velocity *= std::pow(seen.dragPerStep, static_cast<float>(age));
        for (unsigned sample = 0; sample < traits.samples; ++sample)
        {
            body.position = drifted(body, traits.stepsPerSample, seen.dragPerStep);
            body.velocity *= std::pow(seen.dragPerStep, static_cast<float>(traits.stepsPerSample));
            path.push_back(body.position);
        }
    }

    const Move previous = chosen;
    float bestCost = std::numeric_limits<float>::max();
    float bestFirstHit = neverHit;
    std::size_t best = 0;
    for (std::size_t i = 0; i < choices.size(); ++i)
    {
        const Move& move = choices[i];
        if (move.dash && !self.dashReady)
            continue;
        Reckoning reckoning = reckon(move, self, now, seen, age);
        if (move.way == previous.way && move.holdSteps == previous.holdSteps && move.dash == previous.dash)
            reckoning.cost -= keepChoiceBonus;
        // On a tie the earlier move stays, so the order of the list matters.
        if (reckoning.cost < bestCost)
        {
            bestCost = reckoning.cost;
            bestFirstHit = reckoning.firstHit;
            best = i;
        }
    }
    chosen = choices[best];
    // Zero lets the inputFor call that follows in decide send the dash; on later steps the count
    // is higher and the dash is not repeated.
    stepsSinceChoice = 0;

    // A person misjudges now and then, and dashes in a panic instead of
    // by plan.
    if (traits.mistakeChance > 0 && random.unit() < traits.mistakeChance)
        chosen = moves[random.below(static_cast<std::uint32_t>(moves.size()))];
    else if (traits.panicDashChance > 0 && self.dashReady && bestFirstHit < 0.35f && chosen.way != sf::Vector2f() &&
             random.unit() < traits.panicDashChance)
        chosen.dash = true;
}

// Plays one move from the bot's present body and adds up its costs at each sample. The run ends at
// the first hit, but the costs for the final position and the dash are still added.
Bot::Reckoning Bot::reckon(const Move& move, const SeenPlayer& self, const BotView& now, const BotView& seen,
                           unsigned age) const
{
    const float dt = Simulation::stepTime;
    const float drag = now.dragPerStep;
    const float radius = self.body.radius;
    const unsigned samples = forecast->sampleCount();
    const unsigned stepsPerSample = forecast->stepsPerSample();
    const unsigned steps = samples * stepsPerSample;

    sf::Vector2f position = self.body.position;
    sf::Vector2f velocity = self.body.velocity;
    if (move.dash)
        velocity += move.way * now.dashSpeed;

    // A shove: the opponent as it will be, and after the hit on its own way.
    const bool shoving = move.target < BotView::seatCount;
    SeenBody victim;
    bool shoved = false;
    bool victimHit = false;
    if (shoving)
    {
        // Brings the delayed opponent up to the present, where the bot's own body already is.
        victim = seen.players[move.target].body;
        victim.position = drifted(victim, age, seen.dragPerStep);
        victim.velocity *= std::pow(seen.dragPerStep, static_cast<float>(age));
    }

    Reckoning reckoning{0, neverHit};
    for (unsigned step = 1; step <= steps; ++step)
    {
        // After holdSteps the body only drifts: with 10, step 10 still pushes and step 11 does
        // not.
        if (step <= move.holdSteps)
            velocity += move.way * (now.walkAcceleration * dt);
        velocity *= drag;
        const sf::Vector2f next = position + velocity * dt;
        if (!blocked(next, radius))
            position = next;
        else
        {
            // Sliding along a wall: only the way that is free.
            if (!blocked(sf::Vector2f(next.x, position.y), radius))
                position.x = next.x;
            else
                velocity.x = 0;
            // Tested with the x just settled, not the old one, so the two free ways can't add up
            // to a blocked corner.
            if (!blocked(sf::Vector2f(position.x, next.y), radius))
                position.y = next.y;
            else
                velocity.y = 0;
        }

        if (shoving)
        {
            victim.velocity *= drag;
            const sf::Vector2f victimNext = victim.position + victim.velocity * dt;
            if (!blocked(victimNext, victim.radius))
                victim.position = victimNext;
            else
                victim.velocity = sf::Vector2f(0, 0);
            const sf::Vector2f apart = victim.position - position;
            if (!shoved && apart.x * apart.x + apart.y * apart.y < radius * radius + victim.radius * victim.radius)
            {
                // The flag allows one shove per run; the bot stops and its victim takes on the
                // dash speed.
                shoved = true;
                victim.velocity += move.way * now.dashSpeed;
                velocity = sf::Vector2f(0, 0);
            }
        }

        if (step % stepsPerSample != 0)
            continue;
        // With 3 steps per sample, step 3 reads sample 0 and step 6 sample 1; the steps between
        // move the bodies without costing anything.
        const unsigned sample = step / stepsPerSample - 1;
        const float seconds = static_cast<float>(step) * dt;
        const float clearance = forecast->clearance(sample, position, radius, nearBand);
        if (clearance < safetyMargin)
        {
            // A hit after 0.4 seconds costs 500, one after 2 seconds about 167, so when no move
            // escapes, a later hit is preferred.
            reckoning.cost += hitCost * urgency(seconds);
            reckoning.firstHit = seconds;
            break;
        }
        // A clearance of 12 is half the band and costs 20 before urgency.
        if (clearance < nearBand)
            reckoning.cost += nearCost * (1 - clearance / nearBand) * urgency(seconds);

        // Divided by the number of samples, so a run spent wholly at a wall costs about 30 however
        // long the look-ahead is. Crowding is spread the same way.
        const float fromWalls = wallDistance(position, radius);
        if (fromWalls < wallBand)
            reckoning.cost += wallCost * (1 - fromWalls / wallBand) / static_cast<float>(samples);

        for (unsigned other = 0; other < BotView::seatCount; ++other)
        {
            const SeenPlayer& opponent = seen.players[other];
            // The target is left out, as a shove has to come close to it.
            if (other == seat || other == move.target || !opponent.alive || !opponent.dashReady)
                continue;
            const float distance = lengthOf(opponentPaths[other][sample] - position);
            if (distance < crowdBand)
                reckoning.cost += crowdCost * (1 - distance / crowdBand) / static_cast<float>(samples);
        }

        // Counts only after the shove and once per run, and without the safety margin the bot
        // allows itself.
        if (shoved && !victimHit && forecast->clearance(sample, victim.position, victim.radius, 0) < 0)
        {
            victimHit = true;
            reckoning.cost -= shoveReward * urgency(seconds);
        }
    }

    const sf::Vector2f centre(now.arena.left + now.arena.width / 2, now.arena.top + now.arena.height / 2);
    // Ending 500 away from the centre costs 4, enough to decide between otherwise equal moves.
    reckoning.cost += centreCost * lengthOf(position - centre) / 1000;
    if (move.dash)
        reckoning.cost += dashCost;
    return reckoning;
}

bool Bot::blocked(sf::Vector2f position, float radius) const
{
    return wallDistance(position, radius) < 0;
}

float Bot::wallDistance(sf::Vector2f position, float radius) const
{
    // Measured from the edge of the body: 0 is touching and still free, below 0 is blocked.
    return walls.distance(position) - radius;
}

SeatInput Bot::inputFor(const Move& move) const
{
    const bool dashNow = move.dash && stepsSinceChoice == 0;
    // Counts from 0, so a hold of 10 covers the inputs 0 to 9, matching steps 1 to 10 in reckon.
    const bool holding = stepsSinceChoice < move.holdSteps && move.way != sf::Vector2f();
    // A shove aims at any angle, which the eight key directions could not give.
    if (move.exact)
        return SeatInput::fromStick(holding ? move.way : sf::Vector2f(), dashNow);
    SeatInput input;
    if (!holding)
        return input;
    // Both parts of a diagonal are about 0.71, so it sets two keys; y grows downwards.
    input.bits = static_cast<std::uint8_t>((move.way.y < -0.1f ? PlayerInput::Up : 0) |
                                           (move.way.y > 0.1f ? PlayerInput::Down : 0) |
                                           (move.way.x < -0.1f ? PlayerInput::Left : 0) |
                                           (move.way.x > 0.1f ? PlayerInput::Right : 0) |
                                           (dashNow ? PlayerInput::Dash : 0));
    return input;
}
