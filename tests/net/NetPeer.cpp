// One machine of a headless online match, for the tests that run two of
// them as processes (over 127.0.0.1, or between network namespaces): the
// shipped level without a window, scripted players, real time at 60 steps a
// second. Prints one line per match:
//   match I seed S steps N checksum C rollbacks R deepest D waits W bad B
// or "match I stopped: WHY". Every wait is bounded.
//
//   ostrel_net_peer ASSETS (--host PORT | --join ADDRESS PORT) MATCHES STEPS [DELAY]

#include "core/Hexadecimal.hpp"
#include "net/NetMatch.hpp"
#include "net/ToyWorld.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
// A sixtieth of a second is 16666.67 microseconds, rounded up to a whole one.
constexpr auto stepLength = std::chrono::microseconds(16667);

// Polls the match until the condition holds. The condition is tested before the deadline and the
// phase, so one that already holds gives true even on a stopped match; a stop otherwise ends the
// wait early.
bool waitFor(NetMatch& match, const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done())
    {
        if (Clock::now() > end || match.phase() == NetMatch::Phase::Stopped)
            return false;
        match.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // The counts include the program name: --host needs at least 6 arguments, and --join needs 7
    // because of its address.
    const bool hosting = argc >= 6 && std::string(argv[2]) == "--host";
    const bool joining = argc >= 7 && std::string(argv[2]) == "--join";
    if (!hosting && !joining)
    {
        std::fprintf(stderr, "usage: %s ASSETS (--host PORT | --join ADDRESS PORT) MATCHES STEPS [DELAY]\n", argv[0]);
        return 2;
    }
    // Index of MATCHES. The port stands just before it and STEPS just after: with --host these are
    // arguments 3, 4 and 5, with --join 4, 5 and 6.
    const int next = hosting ? 4 : 5;
    const std::string address = joining ? argv[3] : "";
    const auto port = static_cast<std::uint16_t>(std::stoul(argv[next - 1]));
    const int matches = std::stoi(argv[next]);
    const std::uint32_t steps = static_cast<std::uint32_t>(std::stoul(argv[next + 1]));
    const unsigned delay = argc > next + 2 ? static_cast<unsigned>(std::stoul(argv[next + 2])) : 2;

    HeadlessWorld headless;
    std::string problem;
    if (!headless.build(std::string(argv[1]) + "/", "topdowntest01.tmx", 2, problem))
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    // One simulation serves all matches in turn. The callbacks below hold references to it and to
    // steps, so both must outlive each match.
    Simulation& simulation = headless.simulation;
    RollbackSession::World world;
    world.advance = [&](const StepInputs& inputs) { simulation.advance(inputs); };
    world.save = [&](std::vector<std::uint8_t>& bytes) { simulation.save(bytes); };
    world.load = [&](const std::vector<std::uint8_t>& bytes) { return simulation.load(bytes); };
    world.checksum = [&] { return simulation.latestChecksum; };
    // Ends the match at the step limit even if the game itself is not over. Both machines must be
    // given the same STEPS to finish at the same step.
    world.over = [&] { return simulation.over || simulation.steps >= steps; };

    int failures = 0;
    for (int index = 0; index < matches; ++index)
    {
        // Worked out from the index on both machines, so match 3 has 0x5EED0003 on each. Here it
        // drives the scripted players; the simulation starts from match.seed instead.
        const std::uint64_t seed = 0x5EED0000u + static_cast<std::uint64_t>(index);
        NetMatch match;
        bool ready = false;
        if (hosting)
        {
            // The order matters: open the port, wait for the second machine, and only then start.
            // A failure skips the rest and leaves ready false.
            ready = match.host(port, 1, 0xAB, problem) &&
                    waitFor(match, [&] { return match.machines() == 2; }, std::chrono::seconds(30)) &&
                    match.start(seed, delay, world);
        }
        else
        {
            // The host may still be setting up this match: a few tries.
            for (int attempt = 0; attempt < 50 && !ready; ++attempt)
            {
                // A try waits up to 2 seconds for the start. The failed link is closed before the
                // next join, after a pause of 100 ms.
                ready = match.join(address, port, 1, 0xAB, problem) &&
                        waitFor(match, [&] { return match.startReceived; }, std::chrono::seconds(2));
                if (!ready)
                {
                    match.close();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
            if (ready)
                match.begin(world);
        }
        if (!ready)
        {
            std::printf("match %d stopped: %s\n", index, match.message.c_str());
            ++failures;
            continue;
        }
        // Resets what the previous match left in the shared simulation, so it has to come before
        // the first step.
        simulation.start(match.seed);
        const std::uint8_t local = match.localSeats;
        auto tick = Clock::now();
        // Ten seconds plus three times the playing time: 180 steps take 3 seconds and get 10 + 9 =
        // 19.
        const auto end = tick + std::chrono::seconds(10 + steps / 20);
        while (!match.session.finished() && match.phase() == NetMatch::Phase::Playing && Clock::now() < end)
        {
            StepInputs inputs;
            for (unsigned seat = 0; seat < 2; ++seat)
            {
                // The shift binds tighter than the mask, so this tests the seat's bit: 0x02 fills
                // seat 1 only, and the other seat stays at its default.
                if (local >> seat & 1u)
                    inputs[seat] = scriptedInput(seat, match.session.currentStep() + delay, seed);
            }
            match.step(inputs);
            // The next time is counted from the last planned one, not from now, so a late step
            // does not shift the later ones; when behind, the sleep returns at once and the loop
            // catches up.
            tick += stepLength;
            std::this_thread::sleep_until(tick);
        }
        // The other machine may still need this one's last inputs.
        const auto linger = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < linger)
        {
            match.serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!match.session.finished())
        {
            std::printf("match %d stopped: %s\n", index,
                        match.phase() == NetMatch::Phase::Stopped ? match.message.c_str() : "out of time");
            ++failures;
            continue;
        }
        const RollbackSession::Figures& figures = match.session.figures();
        // NetProcessTest reads this line with a regular expression, so the words and their order
        // up to the deepest figure must stay in step with it.
        std::printf("match %d seed %s steps %u checksum %s rollbacks %lu deepest %u waits %lu bad %lu\n", index,
                    hexadecimal(seed).c_str(), simulation.steps, hexadecimal(simulation.checksum()).c_str(),
                    figures.rollbacks, figures.worstDepth, figures.waits, match.link.counts.total());
        // Output sent to a file is buffered, so without this a process killed in a later match
        // would lose the lines of finished ones.
        std::fflush(stdout);
    }
    // A single match that failed to start or finish makes the exit code 1, though the later
    // matches are still played.
    return failures == 0 ? 0 : 1;
}
