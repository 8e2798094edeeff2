// Two machines as two processes, each with the shipped level headless and a
// scripted player: over 127.0.0.1, and (as root, with vde2 and nftables)
// between two network namespaces joined by a link of 40 +/- 10 ms each way
// and 2 % loss. Every match must end on both with the same checksum.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
struct MatchLine
{
    std::string checksum;
    unsigned steps = 0;
    unsigned long rollbacks = 0;
    unsigned deepest = 0;
};

// Picks the finished matches out of a peer's output, keyed by match number. A "stopped" line does
// not fit the pattern and adds no entry, so a failed match shows up as a map that is too small.
std::map<int, MatchLine> matchLines(const std::string& output)
{
    std::map<int, MatchLine> lines;
    // The checksum must have exactly 16 hexadecimal digits. The pattern ends at the deepest
    // figure, so waits and bad are not read.
    const std::regex line(
        R"(match ([0-9]+) seed [0-9a-f]+ steps ([0-9]+) checksum ([0-9a-f]{16}) rollbacks ([0-9]+) deepest ([0-9]+))");
    for (auto match = std::sregex_iterator(output.begin(), output.end(), line); match != std::sregex_iterator();
         ++match)
    {
        MatchLine& found = lines[std::stoi((*match)[1])];
        found.steps = static_cast<unsigned>(std::stoul((*match)[2]));
        found.checksum = (*match)[3];
        found.rollbacks = std::stoul((*match)[4]);
        found.deepest = static_cast<unsigned>(std::stoul((*match)[5]));
    }
    return lines;
}

// A file that cannot be opened gives an empty text, which then counts as no matches at all.
std::string readAll(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return "";
    std::string text;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, read);
    std::fclose(file);
    return text;
}

// Runs the host (behind `hostPrefix`) and the joiner (behind `joinPrefix`)
// at once; both outputs.
void runPair(const std::string& hostPrefix, const std::string& joinPrefix, const std::string& address,
             unsigned matches, unsigned steps, std::string& hostOutput, std::string& joinOutput)
{
    // From 30000 to 49999: process 45123 gets 35123. The namespace test works out the same port
    // for its link script, so the two formulas must agree.
    const std::string port = std::to_string(30000 + getpid() % 20000);
    const std::string peer = std::string(OSTREL_NET_PEER) + " " OSTREL_GAME_DIR "/assets ";
    const std::string counts = " " + std::to_string(matches) + " " + std::to_string(steps);
    const std::string folder = "/tmp/ostrel-net-" + std::to_string(getpid());
    // The host runs in the background and the joiner in front, so the shell returns once the
    // joiner ends. The last second lets the host finish its own lingering and write its output.
    // The joiner may come up first, as it tries several times. Each process is killed after 600
    // seconds, and without a DELAY argument both use the default of 2.
    const std::string script = "mkdir -p " + folder + " && (timeout 600 " + hostPrefix + peer + "--host " + port +
                               counts + " > " + folder + "/host.txt 2>&1 &) && timeout 600 " + joinPrefix + peer +
                               "--join " + address + " " + port + counts + " > " + folder +
                               "/join.txt 2>&1; sleep 1";
    std::system(script.c_str());
    // Both files have to be read before the folder is removed below.
    hostOutput = readAll(folder + "/host.txt");
    joinOutput = readAll(folder + "/join.txt");
    std::system(("rm -rf " + folder).c_str());
}

void expectSameMatches(const std::string& hostOutput, const std::string& joinOutput, unsigned matches,
                       const char* where)
{
    const auto host = matchLines(hostOutput);
    const auto join = matchLines(joinOutput);
    // The counts are checked first, so that a missing match prints the whole output instead of
    // making join.at() throw in the loop.
    ASSERT_EQ(host.size(), matches) << hostOutput;
    ASSERT_EQ(join.size(), matches) << joinOutput;
    // The host, ahead by the start's way across, predicts; the joiner mostly knows.
    unsigned long rollbacks[2] = {};
    unsigned long steps = 0;
    unsigned deepest = 0;
    for (const auto& [index, line] : host)
    {
        const MatchLine& joined = join.at(index);
        EXPECT_EQ(joined.checksum, line.checksum) << "match " << index;
        EXPECT_EQ(joined.steps, line.steps) << "match " << index;
        rollbacks[0] += line.rollbacks;
        rollbacks[1] += joined.rollbacks;
        steps += line.steps;
        deepest = std::max({deepest, line.deepest, joined.deepest});
    }
    // At 60 steps a second, 8 steps are about 133 ms of play done over.
    EXPECT_LE(deepest, 8u);
    // The steps are summed from the host's lines alone, as the joiner plays the same ones: 20
    // matches of 180 steps make 3600 steps, or 60 seconds.
    const double seconds = static_cast<double>(steps) / 60;
    std::printf("%s: %u matches, no desync; rollbacks a second: host %.2f, joiner %.2f; the deepest %u steps\n", where,
                matches, rollbacks[0] / seconds, rollbacks[1] / seconds, deepest);
}
} // namespace

TEST(NetProcesses, TwoMachinesOverLoopbackEndEveryMatchAlike)
{
    std::string host;
    std::string join;
    runPair("", "", "127.0.0.1", 2, 240, host, join);
    expectSameMatches(host, join, 2, "127.0.0.1");
}

TEST(NetProcesses, TwentyMatchesBetweenNamespacesOverADelayedLossyLinkEndAlike)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    if (std::system("command -v vde_switch wirefilter nft ip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "vde_switch, wirefilter, nft or ip is missing (packages vde2, nftables, iproute2)";
    // The process id keeps the names of two test runs apart. The link script gets this name, and
    // the commands below expect the namespaces to be called after it with -a and -b added.
    const std::string name = "ostrel" + std::to_string(getpid());
    const std::string folder = "/tmp/" + name + "-link";
    const std::string link = std::string(OSTREL_SOURCE_DIR) + "/tests/net/namespace-link.sh ";
    const std::string port = std::to_string(30000 + getpid() % 20000);
    ASSERT_EQ(std::system((link + "up " + folder + " " + name + " " + port).c_str()), 0);
    std::string host;
    std::string join;
    constexpr unsigned matches = 20;
    // The prefixes end in a space because runPair puts the program's path directly behind them.
    // The joiner reaches the host through its address inside the link.
    runPair("ip netns exec " + name + "-a ", "ip netns exec " + name + "-b ", "10.147.0.1", matches, 180, host, join);
    // The link is taken down before the results are judged, so a failed comparison does not leave
    // the namespaces behind.
    std::system((link + "down " + folder + " " + name).c_str());
    std::system(("rm -rf " + folder).c_str());
    expectSameMatches(host, join, matches, "40 +/- 10 ms and 2 % loss between namespaces");
}
