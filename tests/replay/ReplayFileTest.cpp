// A replay comes back from its file exactly as it went in, and a file that
// is not one, or not one this game can play, is refused with its problem
// named, without reading or allocating beyond what a replay can hold.

#include "replay/ReplayFile.hpp"

#include "core/ContentHash.hpp"
#include "replay/Replay.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The two hashes spelled out in the messages of the map tests below, 90baf3c029df8776 and
// cd33858726d2f722, belong to this text and to this text plus one space. Changing it means
// changing them too.
const std::string mapText = "<map>an arena of the test's own</map>";

// Takes any bits, including ones that no input has, so that tests can build inputs a file must
// refuse. The lean stays at zero.
SeatInput held(int bits)
{
    SeatInput input;
    input.bits = static_cast<std::uint8_t>(bits);
    return input;
}

// Sets the stick bit along with the lean, because a lean without that bit is not a valid input.
SeatInput leaning(std::int8_t x, std::int8_t y, bool dash = false)
{
    SeatInput input = held(PlayerInput::Stick | (dash ? PlayerInput::Dash : 0));
    input.stickX = x;
    input.stickY = y;
    return input;
}

// Three players over 200 steps: long holds, quick taps, a dash and a stick.
Replay sampleReplay()
{
    Replay replay(0x0123456789ABCDEFull, 3, "arena.tmx", contentHash(mapText));
    for (std::size_t step = 0; step < 200; ++step)
    {
        Replay::StepInputs inputs{};
        inputs[0] = held(step < 120 ? PlayerInput::Up : PlayerInput::Left | PlayerInput::Dash);
        inputs[1] = held(step % 3 == 0 ? PlayerInput::Right : PlayerInput::Down);
        // The lean goes from -50 at step 0 to 48 at step 49, a new value on each step, so this
        // player's first 50 steps make 50 runs of one step. The dash falls on step 20, where the
        // lean is -10.
        inputs[2] = step < 50 ? leaning(static_cast<std::int8_t>(step * 2 - 50), -127, step == 20) : held(0);
        replay.recordStep(inputs);
    }
    return replay;
}

// Appends the low bytes of the value, lowest first: the value 2 in 4 bytes becomes 02 00 00 00.
// Anything above the given size is cut off without notice.
void put(std::string& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A replay file written field by field, so that a case can put anything in
// any field; the content check is computed unless a case sets one.
struct FileFields
{
    // The defaults form a valid file, and exactly the one that the byte-for-byte test expects from
    // the encoder. Changing a default means changing the replay in that test.
    std::string magic = "OSTRELRP";
    std::uint32_t version = 2;
    std::uint64_t seed = 7;
    std::uint64_t players = 2;
    // From version 2 on.
    std::uint64_t seatsInPlay = 0xF;
    // Written in 4 bytes, and like the seats left out of a version 1 file.
    std::uint64_t holdFireSteps = 0;
    std::string mapFile = "arena.tmx";
    // The name's real length unless set.
    long mapFileLength = -1;
    std::uint64_t mapHash = 0x1122334455667788ull;
    // The runs of each player have to add up to this: 4 + 2 for the first and 6 for the second.
    std::uint64_t steps = 6;
    // One input held for a number of steps. The members are not in file order, which is bits, x, y
    // and then the steps; bytes() puts them right.
    struct Run
    {
        std::uint8_t bits;
        std::uint32_t steps;
        std::int8_t x = 0;
        std::int8_t y = 0;
    };
    // Bits, length and lean of each run, per player; the run count is the
    // number of runs unless set.
    std::vector<std::vector<Run>> runs = {
        {{PlayerInput::Up, 4}, {PlayerInput::Dash, 2}},
        {{0, 6}},
    };
    // One entry for each player in runs, since bytes() looks the count up by the player's index. A
    // case that adds a player has to add an entry here.
    std::vector<long> runCounts = {-1, -1};
    bool computedCheck = true;
    // Written only when computedCheck is false.
    std::uint64_t check = 0;
    std::string trailing;

    // Writes the fields in file order without judging them, so a wrong value reaches the decoder
    // as it is.
    std::string bytes() const
    {
        std::string out = magic;
        put(out, version, 4);
        put(out, seed, 8);
        put(out, players, 1);
        // A version 1 file goes straight from the player count to the map name's length, which
        // makes it five bytes shorter.
        if (version >= 2)
        {
            put(out, seatsInPlay, 1);
            put(out, holdFireSteps, 4);
        }
        // Two bytes, so 65535 is the largest length a case can claim; the name that follows keeps
        // its real size.
        put(out, mapFileLength < 0 ? mapFile.size() : static_cast<std::uint64_t>(mapFileLength), 2);
        out += mapFile;
        put(out, mapHash, 8);
        put(out, steps, 4);
        // Goes by the runs and not by the players field, so a case can claim nine players while
        // the file holds inputs for two.
        for (std::size_t player = 0; player < runs.size(); ++player)
        {
            const long count = runCounts[player];
            put(out, count < 0 ? runs[player].size() : static_cast<std::uint64_t>(count), 4);
            for (const Run& run : runs[player])
            {
                put(out, run.bits, 1);
                put(out, static_cast<std::uint8_t>(run.x), 1);
                put(out, static_cast<std::uint8_t>(run.y), 1);
                put(out, run.steps, 4);
            }
        }
        // Covers every byte written so far and is computed after the case has made its change. A
        // file with one wrong field therefore still has a matching check and is refused for that
        // field. The trailing bytes come after it and are not covered.
        put(out, computedCheck ? contentHash(out) : check, 8);
        return out + trailing;
    }
};

// For files that should be accepted. A refusal fails the test with the problem as its message, but
// the test goes on with the replay as it is.
Replay decoded(const std::string& bytes)
{
    Replay replay;
    std::string problem;
    EXPECT_TRUE(ReplayFile::decode(bytes, replay, problem)) << problem;
    return replay;
}

} // namespace

TEST(ContentHashTest, IsFnv1aOfSixtyFourBits)
{
    EXPECT_EQ(contentHash(""), 0xCBF29CE484222325ull);
    // Replay files store hashes of this kind for the map and for their own content, so a function
    // with other results would refuse files already saved.
    EXPECT_EQ(contentHash("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(contentHash("foobar"), 0x85944171F73967E8ull);
}

TEST(ReplayTest, RecordingKeepsOnlyWhatAFileCanHoldAndStopsAtItsLongest)
{
    Replay replay(1, 2, "arena.tmx", 0);
    // A lean with no stick bit: recording has to drop the 40 and keep the dash.
    SeatInput leanWithoutStick = held(PlayerInput::Dash);
    leanWithoutStick.stickX = 40;
    // Inputs for four seats in a game of two; those of the third and fourth are expected to be
    // dropped.
    ASSERT_TRUE(replay.recordStep({held(0xFF), leanWithoutStick, held(PlayerInput::Up), held(PlayerInput::Up)}));
    // -128 has no positive counterpart in eight bits, so it is recorded as -127.
    ASSERT_TRUE(replay.recordStep({leaning(-128, 127), leaning(-3, 0, true)}));
    EXPECT_EQ(replay.input(0, 0), held(PlayerInput::All));
    EXPECT_EQ(replay.input(0, 1), held(PlayerInput::Dash)) << "a lean counts only with the stick";
    EXPECT_EQ(replay.input(0, 2), SeatInput()) << "a player not in the game holds nothing";
    EXPECT_EQ(replay.input(1, 0), leaning(-127, 127)) << "no stick leans further one way than the other";
    EXPECT_EQ(replay.input(1, 1), leaning(-3, 0, true));
    // Two steps were recorded, so step 2 is the first one past the end.
    EXPECT_EQ(replay.input(2, 0), SeatInput()) << "nothing is held after the last step";

    // Fills the replay to its limit directly instead of recording every step.
    replay.steps.resize(Replay::maxSteps);
    // At the limit a step is refused and not stored, and the caller learns of it by the return
    // value.
    EXPECT_FALSE(replay.recordStep({held(PlayerInput::Up)}));
    EXPECT_EQ(replay.steps.size(), Replay::maxSteps);
}

TEST(ReplayFileTest, TheFormatIsPinnedByteForByte)
{
    // The same seed, player count, map name and hash as the defaults of FileFields.
    Replay replay(7, 2, "arena.tmx", 0x1122334455667788ull);
    // Four steps of Up and two of Dash have to come out as the two runs {Up, 4} and {Dash, 2},
    // while the idle second player gives a single run of six. Six separate runs would hold the
    // same game but not the same bytes.
    for (std::uint8_t bits : {PlayerInput::Up, PlayerInput::Up, PlayerInput::Up, PlayerInput::Up, PlayerInput::Dash,
                              PlayerInput::Dash})
        replay.recordStep({held(bits), held(0)});
    // The file a changed layout without a new version number would break.
    EXPECT_EQ(ReplayFile::encode(replay), FileFields().bytes());
}

TEST(ReplayFileTest, AFirstVersionReplayIsAGameOfEverySeatFiringAtOnce)
{
    FileFields first;
    // Leaves the seats in play and the hold-fire steps out of the file, so the decoder has to
    // supply both.
    first.version = 1;
    const Replay replay = decoded(first.bytes());
    EXPECT_EQ(replay.seatsInPlay, Replay::allSeats);
    EXPECT_EQ(replay.holdFireSteps, 0u);
    EXPECT_EQ(replay.steps.size(), 6u);
}

TEST(ReplayFileTest, EveryKindOfReplayComesBackAsItWent)
{
    // The longest name the format takes, which an error message below gives as 255 characters.
    Replay longest = sampleReplay();
    longest.mapFile = std::string(ReplayFile::maxMapFileName, 'm');
    // A seed with all 64 bits set, so that losing any of its eight bytes would show.
    Replay fourPlayers(~0ull, 4, "four.tmx", 0);
    // Runs through every value of the bits, upwards for the first and third players and downwards
    // for the second.
    for (int bits = 0; bits <= PlayerInput::All; ++bits)
        fourPlayers.recordStep({held(bits), held(PlayerInput::All - bits), held(bits), held(0)});
    // Every lean from one end to the other, on x for the first player and mirrored on y for the
    // third. In C++ the remainder of a negative odd number is -1, so the dash is chosen by
    // comparing with 0 and not with 1.
    for (int lean = -SeatInput::stickSteps; lean <= SeatInput::stickSteps; ++lean)
        fourPlayers.recordStep({leaning(static_cast<std::int8_t>(lean), 0), held(0),
                                leaning(0, static_cast<std::int8_t>(-lean), lean % 2 != 0), held(PlayerInput::Up)});

    Replay roundOfTwoSeats = sampleReplay();
    // One bit per seat, the lowest for seat 1, so 0101 is seats 1 and 3. The number of recorded
    // players stays at three.
    roundOfTwoSeats.seatsInPlay = 0b0101;
    roundOfTwoSeats.holdFireSteps = 180;
    const std::vector<std::pair<const char*, Replay>> cases = {
        {"three players", sampleReplay()},
        {"seats 1 and 3, fire held", roundOfTwoSeats},
        {"no step at all", Replay(5, 1, "arena.tmx", 9)},
        {"the longest map file name", longest},
        {"four players and every input", fourPlayers},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        std::string problem;
        // Checked before encoding, so that a sample that is itself invalid is not mistaken for a
        // fault in the coding.
        ASSERT_TRUE(ReplayFile::isValid(c.second, problem)) << problem;
        EXPECT_EQ(decoded(ReplayFile::encode(c.second)), c.second);
    }
}

TEST(ReplayFileTest, TheLongestGameFitsTheLargestFileTheReaderTakes)
{
    // Every player changing input on every step is the worst case of the
    // run-length coding.
    Replay replay(1, Replay::maxPlayers, "arena.tmx", 0);
    for (std::size_t step = 0; step < Replay::maxSteps; ++step)
    {
        // Up and Down alternate, so no two neighbouring steps merge and each step costs every
        // player a whole run.
        const SeatInput input = held(step % 2 ? PlayerInput::Up : PlayerInput::Down);
        replay.recordStep({input, input, input, input});
    }
    const std::string bytes = ReplayFile::encode(replay);
    // A run takes 7 bytes: bits, x, y and a 4-byte length. With four players and 864000 steps that
    // is 24192000 bytes of runs, to which the header, four run counts and the check add less than
    // a hundred. Raising the number of steps or widening a run has to raise maxFileSize too.
    EXPECT_LE(bytes.size(), ReplayFile::maxFileSize);
    EXPECT_EQ(decoded(bytes).steps.size(), Replay::maxSteps);
}

TEST(ReplayFileTest, WhatIsNotAPlayableReplayIsRefusedByName)
{
    struct Case
    {
        const char* name;
        // Edits a fresh set of valid fields; null for a case that gives raw bytes.
        std::function<void(FileFields&)> change;
        // Raw bytes instead of the fields, when not empty.
        std::string raw;
        // Part of the expected message, which may have more around it.
        std::string problem;
    };
    // 86 bytes: 49 up to and including the step count, 18 for the first player (a 4-byte count and
    // two runs of 7), 11 for the second and 8 of check. The cuts below follow from this. The seed
    // lies at bytes 12 to 19, so 15 bytes end inside it; the map name begins at 28, so 31 bytes
    // end inside that; and 69 bytes end two bytes into the second player's run count.
    const std::string valid = FileFields().bytes();
    // Some cases differ only in which rule stops them. A count of 7 runs is more than the 6 steps
    // and refused outright, while 5 is possible but needs 35 bytes where 15 are left. A run of
    // length 0 is refused even though 0 and 6 add up to the steps. A changed seed keeps the old
    // check and so fails on that.
    const std::vector<Case> cases = {
        {"a map file", nullptr, mapText, "not an Ostrel replay (wrong magic number)"},
        {"another magic", [](FileFields& f) { f.magic = "OSTRELRQ"; }, "", "wrong magic number"},
        {"an empty file", nullptr, "", "truncated: the file ends inside its magic number"},
        {"only the magic", nullptr, "OSTREL", "truncated: the file ends inside its magic number"},
        {"another version", [](FileFields& f) { f.version = 3; }, "",
         "replay format version 3; this game reads versions 1 to 2"},
        {"no seat in play", [](FileFields& f) { f.seatsInPlay = 0; }, "", "absurd seats in play 0x00"},
        {"a seat beyond the fourth", [](FileFields& f) { f.seatsInPlay = 0x1F; }, "", "absurd seats in play 0x1f"},
        {"cut in the seed", nullptr, valid.substr(0, 15), "truncated: the file ends inside its seed"},
        {"cut in the map name", nullptr, valid.substr(0, 31), "truncated: the file ends inside its map file name"},
        {"cut in the inputs", nullptr, valid.substr(0, valid.size() - 10),
         "truncated: the file ends inside the inputs of player 2"},
        {"cut in the check", nullptr, valid.substr(0, valid.size() - 3),
         "truncated: the file ends inside its content check"},
        {"a changed seed", nullptr, std::string(valid).replace(12, 1, "\x08"),
         "corrupt: its content check does not match"},
        {"a wrong check", [](FileFields& f) { f.computedCheck = false; }, "",
         "corrupt: its content check does not match"},
        {"bytes after the end", [](FileFields& f) { f.trailing = "abc"; }, "",
         "corrupt: 3 bytes after its content check"},
        {"no player", [](FileFields& f) { f.players = 0; }, "", "absurd player count 0 (1 to 4)"},
        {"nine players", [](FileFields& f) { f.players = 9; }, "", "absurd player count 9 (1 to 4)"},
        {"an empty map name", [](FileFields& f) { f.mapFile = ""; }, "", "absurd map file name length 0 (1 to 255)"},
        {"a map name longer than any", [](FileFields& f) { f.mapFileLength = 65535; }, "",
         "absurd map file name length 65535 (1 to 255)"},
        {"a map in another folder", [](FileFields& f) { f.mapFile = "../../secret.tmx"; }, "",
         "its map file name is not a plain file name"},
        {"a map name with a line break", [](FileFields& f) { f.mapFile = "arena\n.tmx"; }, "",
         "not a plain file name"},
        {"more steps than any game", [](FileFields& f) { f.steps = 0xFFFFFFFFu; }, "",
         "absurd step count 4294967295 (at most 864000)"},
        {"more runs than steps", [](FileFields& f) { f.runCounts[1] = 7; }, "",
         "absurd run count 7 for player 2 (1 to the 6 steps)"},
        {"no run for six steps", [](FileFields& f) { f.runCounts[0] = 0; }, "",
         "absurd run count 0 for player 1 (1 to the 6 steps)"},
        {"more runs than the file holds", [](FileFields& f) { f.runCounts[1] = 5; }, "",
         "truncated: the file ends inside the inputs of player 2"},
        {"an unknown input", [](FileFields& f) { f.runs[0][1].bits = 0x40; }, "",
         "unknown input bits 0x40 for player 1"},
        {"a lean without the stick", [](FileFields& f) { f.runs[0][1].x = 3; }, "",
         "a stick lean that is no stick's (3, 0) for player 1"},
        {"a lean beyond the stick's", [](FileFields& f) { f.runs[1][0] = {PlayerInput::Stick, 6, 0, -128}; }, "",
         "a stick lean that is no stick's (0, -128) for player 2"},
        {"an empty run", [](FileFields& f) { f.runs[1] = {{0, 0}, {0, 6}}; }, "",
         "the inputs of player 2 do not add up to its 6 steps"},
        {"runs short of the steps", [](FileFields& f) { f.runs[0][1].steps = 1; }, "",
         "the inputs of player 1 do not add up to its 6 steps"},
        {"runs beyond the steps", [](FileFields& f) { f.runs[0][0].steps = 0xFFFFFFFFu; }, "",
         "the inputs of player 1 do not add up to its 6 steps"},
        // 44 bytes of header and 18 of the first player's inputs.
        {"cut after the first player", nullptr, valid.substr(0, 69),
         "truncated: the file ends inside the run count of player 2"},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = c.raw;
        // A case without a change goes to the decoder with its raw bytes as they are.
        if (c.change)
        {
            FileFields fields;
            c.change(fields);
            bytes = fields.bytes();
        }
        // Starts out filled and not empty, so that a decoder that wrote part of a refused file
        // into it would be caught below.
        Replay replay = sampleReplay();
        std::string problem;
        EXPECT_FALSE(ReplayFile::decode(bytes, replay, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // Lists each case with its full message in the test's output, since the check above
        // compares only a part of it.
        std::printf("%-32s %s\n", c.name, problem.c_str());
        EXPECT_EQ(replay, sampleReplay()) << "a refused file changes nothing";
    }
}

TEST(ReplayFileTest, SavedReplaysLoadOnlyOnTheMapTheyWereRecordedOn)
{
    TempFolder folder("ostrel-replay");
    // The replay stores only the map's file name and hash; load looks for that name in the folder
    // it is given.
    folder.write("arena.tmx", mapText);
    const std::string path = folder.file("game.replay");
    std::string problem;
    ASSERT_TRUE(ReplayFile::save(path, sampleReplay(), problem)) << problem;

    Replay loaded;
    ASSERT_TRUE(ReplayFile::load(path, folder.path, loaded, problem)) << problem;
    EXPECT_EQ(loaded, sampleReplay());

    std::uint64_t hash = 0;
    ASSERT_TRUE(ReplayFile::hashMap(folder.file("arena.tmx"), hash, problem)) << problem;
    // Hashing the map's file has to give the same as hashing its text in memory, or a recorded
    // replay would not match its own map.
    EXPECT_EQ(hash, sampleReplay().mapHash);

    // One space more leaves the name as it was but changes the hash, which is enough for a
    // refusal.
    folder.write("arena.tmx", mapText + " ");
    EXPECT_FALSE(ReplayFile::load(path, folder.path, loaded, problem));
    // The first hash is the one stored in the replay, the second that of the file now in the
    // folder.
    EXPECT_EQ(problem, path + ": recorded on another map: arena.tmx had the hash 90baf3c029df8776, the one here has " +
                           "cd33858726d2f722");

    // The replay itself is still good here, so the message has to blame the map.
    EXPECT_FALSE(ReplayFile::load(path, folder.file("nowhere"), loaded, problem));
    EXPECT_NE(problem.find(path + ": its map cannot be read: "), std::string::npos) << problem;

    EXPECT_FALSE(ReplayFile::load(folder.file("missing.replay"), folder.path, loaded, problem));
    EXPECT_NE(problem.find("missing.replay"), std::string::npos) << problem;
    // The replay loaded at the start has to survive all three failed loads above.
    EXPECT_EQ(loaded, sampleReplay()) << "a refused file changes nothing";
}

// A replay of one of the player's own levels is found among them, after the
// shipped maps; a map of its name with other content does not stand in for
// it, and is named when no folder holds the one it was recorded on.
TEST(ReplayFileTest, ItsMapIsTheFirstOfTheFoldersWithItsNameAndContent)
{
    TempFolder shipped("ostrel-maps");
    TempFolder own("ostrel-levels");
    const std::string path = own.file("game.replay");
    std::string problem;
    ASSERT_TRUE(ReplayFile::save(path, sampleReplay(), problem)) << problem;
    // The order matters: the shipped maps are searched first.
    const std::vector<std::string> folders = {shipped.path, own.path};
    Replay loaded;
    std::string mapFolder;

    EXPECT_FALSE(ReplayFile::load(path, folders, loaded, mapFolder, problem));
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // message begins with that text.
    EXPECT_EQ(problem.rfind(path + ": its map cannot be read: ", 0), 0u) << problem;

    own.write("arena.tmx", mapText);
    ASSERT_TRUE(ReplayFile::load(path, folders, loaded, mapFolder, problem)) << problem;
    // The first folder has no such file, which must not end the search.
    EXPECT_EQ(mapFolder, own.path);
    EXPECT_EQ(loaded, sampleReplay());

    shipped.write("arena.tmx", mapText + " ");
    // The shipped folder now has a map of that name but with another hash, so it is passed over
    // for the player's own.
    ASSERT_TRUE(ReplayFile::load(path, folders, loaded, mapFolder, problem)) << problem;
    EXPECT_EQ(mapFolder, own.path);

    shipped.write("arena.tmx", mapText);
    ASSERT_TRUE(ReplayFile::load(path, folders, loaded, mapFolder, problem)) << problem;
    // Both folders hold the right map, and the earlier one wins.
    EXPECT_EQ(mapFolder, shipped.path);

    shipped.write("arena.tmx", mapText + " ");
    // Two spaces, so that the two wrong maps have different hashes and the message shows which one
    // it names: that of the first folder.
    own.write("arena.tmx", mapText + "  ");
    // A marker that no search would give, to show that a failed load leaves the folder alone.
    mapFolder = "unchanged";
    EXPECT_FALSE(ReplayFile::load(path, folders, loaded, mapFolder, problem));
    EXPECT_EQ(problem, path + ": recorded on another map: arena.tmx had the hash 90baf3c029df8776, the one here has " +
                           "cd33858726d2f722");
    EXPECT_EQ(mapFolder, "unchanged");
}

TEST(ReplayFileTest, OnlyAReplayTheReaderTakesIsWritten)
{
    struct Case
    {
        const char* name;
        // Makes one thing wrong in a valid sample that has three players.
        std::function<void(Replay&)> change;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"no player", [](Replay& r) { r.players = 0; }, "absurd player count 0"},
        {"a map in a folder", [](Replay& r) { r.mapFile = "Maps/arena.tmx"; }, "is not a plain file name"},
        {"input of an absent player", [](Replay& r) { r.steps[3][3] = held(PlayerInput::Up); },
         "inputs that a file cannot hold for player 4 on step 3"},
        {"an unknown input", [](Replay& r) { r.steps[0][0] = held(0x80); }, "for player 1 on step 0"},
        {"a lean without the stick", [](Replay& r) { r.steps[9][1].stickY = 1; }, "for player 2 on step 9"},
    };
    TempFolder folder("ostrel-replay");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new sample for each case, so that one case's damage does not carry over to the next.
        Replay replay = sampleReplay();
        c.change(replay);
        std::string problem;
        EXPECT_FALSE(ReplayFile::save(folder.file("game.replay"), replay, problem));
        // The messages count players from 1 and steps from 0, so steps[3][3] is player 4 on step
        // 3.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // One look after all the cases is enough, since a file left by any of them would still be
    // there. It also rules out an empty or partly written file under another name.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << "nothing was written";
}
