/*
 * Checks how game settings are read from a text file, corrected or refused, and written back. Most
 * tests build file content from a full set of key bindings, load it through the one shared
 * SettingsManager, then compare values, log lines and the text that save() leaves in a temporary
 * folder. The path set for a load stays in the shared instance, so a later save() writes to that
 * same place. Three table-driven suites cover files that fail to load, doubtful files that load
 * with or without warnings, and the effects volume. Tests that load twice call clear() first where
 * values from the earlier load could hide a wrong result.
 */
#include "input/SettingsManager.hpp"

#include "input/InputTypes.hpp"
#include "support/LogCapture.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

// Both tables are indexed from 0, while the names in the file count from 1. The order of the
// actions matters: it decides which letter bindingCode() gives, and it is the order in which a
// missing binding looks back to the one before it.
const char* const playerNames[] = {"player1", "player2", "player3", "player4"};
const char* const actions[] = {"up", "left", "down", "right", "dash"};

// Twenty distinct bindings: player N uses the letters from 5 * (N - 1) on,
// passing over P, which belongs to the game.
int bindingCode(int player, int action)
{
    // SFML numbers the letters from A = 0, so player index 1 with action 1 gives 6, which is G.
    // Codes from P (15) on move up by one: player index 3 with action 0 gives 15 and becomes 16,
    // which is Q. The last code, 19, becomes 20, which is U.
    const int code = player * 5 + action;
    return code < sf::Keyboard::P ? code : code + 1;
}

// Gives twenty lines, from "player1.up = A" to "player4.dash = U", each ended by a newline. Tests
// append it to their own lines because a load without a first binding fails, and they remove or
// replace single lines by their exact text.
std::string bindingLines()
{
    std::string lines;
    for (int player = 0; player < 4; ++player)
    {
        for (int action = 0; action < 5; ++action)
        {
            // The at() call throws if a code has no name, so a gap in the name table stops the
            // test instead of producing an empty binding.
            lines += std::string(playerNames[player]) + "." + actions[action] + " = " +
                     keyCodeToName.at(bindingCode(player, action)) + "\n";
        }
    }
    return lines;
}

// Takes the text by value, so the caller's copy stays whole and calls can be nested. The line must
// include its newline, or an empty line stays behind.
std::string withoutLine(std::string text, const std::string& line)
{
    // If the line is not there, find() returns npos and erase() throws std::out_of_range. A
    // misspelt line therefore breaks the test loudly and does not leave the content unchanged.
    return text.erase(text.find(line), line.size());
}

class SettingsManagerTest : public ::testing::Test
{
protected:
    // Loads the given file content through the one process-wide instance.
    bool load(const std::string& content)
    {
        // The file must be in place before settings->load() reads it. The path is kept afterwards,
        // so save() writes over this temporary file and the test can read the result from the
        // folder.
        folder.write("settings.txt", content);
        settings->settingsPath = folder.file("settings.txt");
        return settings->load();
    }

    // Members are built in this order, so the log capture and the folder exist before
    // getInstance() runs. The pointer is not owned: the instance outlives the fixture, and a test
    // must not rely on a fresh object.
    LogCapture log;
    TempFolder folder;
    SettingsManager* settings = SettingsManager::getInstance();
};

TEST_F(SettingsManagerTest, CommittedSettingsLoad)
{
    // This path points into the source tree, so the test must not call save(), which would write
    // to the committed file. The next test loads a copy for that reason.
    settings->settingsPath = std::string(OSTREL_SOURCE_DIR) + "/config/settings.txt";
    ASSERT_TRUE(settings->load());

    EXPECT_EQ(settings->getWidth(), 1920u);
    EXPECT_EQ(settings->getHeight(), 1080u);
    EXPECT_EQ(settings->getFps(), 60u);
    EXPECT_FALSE(settings->getFullscreen());
    EXPECT_EQ(settings->getPlayers(), 2u);
    EXPECT_EQ(settings->getVolume(), 50u);
    EXPECT_EQ(settings->getEffects(), 70u);
    EXPECT_EQ(settings->getNetDelay(), 2u);
    EXPECT_EQ(settings->getNetPlayers(), 1u);
    // An assertion that ends the test, because the loop below reads four entries.
    ASSERT_EQ(settings->useController.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_FALSE(settings->usesController(index));
    EXPECT_EQ(settings->getKeyBinding("player1", "up"), sf::Keyboard::W);
    EXPECT_EQ(settings->getKeyBinding("player1", "dash"), sf::Keyboard::LShift);
    EXPECT_EQ(settings->getKeyBinding("player2", "left"), sf::Keyboard::Left);
    EXPECT_EQ(settings->getKeyBinding("player2", "dash"), sf::Keyboard::RShift);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(settings->getBotSkill(seat), BotSkill::Off) << "player" << seat + 1;

    // Space and Escape belong to the game; no two players may share a key.
    std::set<int> keys = {sf::Keyboard::Space, sf::Keyboard::Escape};
    // insert() reports false in its second part when the key is already in the set. With the two
    // reserved keys put in first, one check finds both a clash between players and a use of Space
    // or Escape.
    for (const char* player : playerNames)
    {
        for (const char* action : actions)
            EXPECT_TRUE(keys.insert(settings->getKeyBinding(player, action)).second) << player << "." << action;
    }
}

TEST_F(SettingsManagerTest, CommittedSettingsSurviveARewriteByteForByte)
{
    // Binary mode keeps line ends as they are, which a byte-for-byte comparison needs. Since
    // save() writes "key = value" with single blanks, the test also requires the committed file to
    // be spaced that way.
    std::ifstream committed(std::string(OSTREL_SOURCE_DIR) + "/config/settings.txt", std::ios::binary);
    std::ostringstream content;
    content << committed.rdbuf();
    ASSERT_TRUE(load(content.str()));
    settings->save();
    EXPECT_EQ(folder.read("settings.txt"), content.str());
}

TEST_F(SettingsManagerTest, LoadLogsEachPlayerAndSuccess)
{
    // Player 3 has no line here and is expected to be logged as FALSE. The second line ends in a
    // blank to show that "TRUE " still counts as TRUE.
    std::string content = "player1.useController = TRUE\nplayer2.useController = TRUE \n"
                          "player4.useController = TRUE\n" +
                          bindingLines();
    ASSERT_TRUE(load(content));

    // Blanks after a value do not count.
    std::vector<bool> expected = {true, true, false, true};
    EXPECT_EQ(settings->useController, expected);
    std::vector<std::string> lines = log.lines();
    // Compares the last five lines, so whatever is logged earlier does not matter, but the four
    // player lines must come in order and the success line must be last.
    std::vector<std::string> tail(lines.end() - 5, lines.end());
    std::vector<std::string> expectedTail = {"[INFO][SettingsManager]Player 1 uses Controller: TRUE",
                                             "[INFO][SettingsManager]Player 2 uses Controller: TRUE",
                                             "[INFO][SettingsManager]Player 3 uses Controller: FALSE",
                                             "[INFO][SettingsManager]Player 4 uses Controller: TRUE",
                                             "[INFO][SettingsManager]Loaded settings file"};
    EXPECT_EQ(tail, expectedTail);
}

TEST_F(SettingsManagerTest, AbsentKeysKeepDefaults)
{
    // The lower-case "true" does not switch fullscreen on: the flag is expected to stay false,
    // while "TRUE" in the next test sets it.
    ASSERT_TRUE(load("# bindings only\nfullscreen = true\n" + bindingLines()));
    EXPECT_EQ(settings->getFps(), 60u);
    EXPECT_EQ(settings->getWidth(), 720u);
    EXPECT_EQ(settings->getHeight(), 480u);
    EXPECT_FALSE(settings->getFullscreen());
    EXPECT_EQ(settings->getPlayers(), 1u);
    EXPECT_EQ(settings->getVolume(), 1u);
}

TEST_F(SettingsManagerTest, ValuesFollowTheValueRules)
{
    // Number values are judged whole, so "30abc" is not read as 30. Extra blanks around a value
    // are dropped, and "players 3" shows that a blank can separate key and value without an equals
    // sign.
    ASSERT_TRUE(load("fps = 30abc\nwidth = wide\nheight=  800\nfullscreen=TRUE\nplayers 3\nvolume = 75 \n" +
                     bindingLines()));
    // Not whole numbers: the defaults stay.
    EXPECT_EQ(settings->getFps(), 60u);
    EXPECT_EQ(settings->getWidth(), 720u);
    EXPECT_EQ(settings->getHeight(), 800u);
    EXPECT_TRUE(settings->getFullscreen());
    EXPECT_EQ(settings->getPlayers(), 3u);
    EXPECT_EQ(settings->getVolume(), 75u);
}

TEST_F(SettingsManagerTest, OnlineKeysAreKeptToTheirRanges)
{
    // Values out of range move to the nearest limit: netDelay 9 becomes 4 and netPlayers 4 becomes
    // 3. In the second load, 0 is a valid netDelay and stays, while netPlayers 0 rises to 1.
    ASSERT_TRUE(load("netDelay = 9\nnetPlayers = 4\n" + bindingLines()));
    EXPECT_EQ(settings->getNetDelay(), 4u);
    EXPECT_EQ(settings->getNetPlayers(), 3u);
    ASSERT_TRUE(load("netDelay = 0\nnetPlayers = 0\n" + bindingLines()));
    EXPECT_EQ(settings->getNetDelay(), 0u);
    EXPECT_EQ(settings->getNetPlayers(), 1u);
    // The load above left netDelay at 0 and the next file has no line for it. Clearing in between
    // makes the expected 2 the default and not a leftover.
    settings->clear();
    ASSERT_TRUE(load(bindingLines()));
    EXPECT_EQ(settings->getNetDelay(), 2u);
}

TEST_F(SettingsManagerTest, AbsentBindingTakesThePreviousKey)
{
    // player1.dash is E.
    ASSERT_TRUE(load(withoutLine(withoutLine(bindingLines(), "player2.left = G\n"), "player2.up = F\n")));
    // The fallback chains: up takes E from player 1's dash, then left takes the E that up has just
    // received. Player 2's down has its own line and keeps H.
    EXPECT_EQ(settings->getKeyBinding("player2", "up"), sf::Keyboard::E);
    EXPECT_EQ(settings->getKeyBinding("player2", "left"), sf::Keyboard::E);
    EXPECT_EQ(settings->getKeyBinding("player2", "down"), sf::Keyboard::H);
}

TEST_F(SettingsManagerTest, AccessorsCheckTheirArguments)
{
    ASSERT_TRUE(load(bindingLines()));
    // Seats count from 0, so 4 is the first one past the end. An unknown player and an unknown
    // action must both throw, and must not add a new entry to the bindings.
    EXPECT_THROW(settings->usesController(4), std::out_of_range);
    EXPECT_THROW(settings->getKeyBinding("player5", "up"), std::out_of_range);
    EXPECT_THROW(settings->getKeyBinding("player1", "jump"), std::out_of_range);

    // The accessors give write access: assigning to the result must change the stored field, as
    // the three checks on the fields show. Other tests use this to change settings before a save.
    settings->usesController(2) = true;
    settings->getVolume() = 80;
    settings->getFullscreen() = true;
    EXPECT_TRUE(settings->useController[2]);
    EXPECT_EQ(settings->volume, 80u);
    EXPECT_TRUE(settings->fullscreen);
}

// One file that must be refused. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique within the suite.
struct FailureCase
{
    std::string name;
    std::string content; // empty: no file at all
    // The text after the "[ERROR][SettingsManager]" prefix. A "<path>" in it is replaced by the
    // real path, which is known only once the temporary folder exists.
    std::string error;
};

// GoogleTest uses this operator to print the parameter, so a failure shows the short case name.
std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

// Adds WithParamInterface to the existing fixture. TestWithParam would bring in a second
// ::testing::Test base, since the fixture already has one.
class SettingsLoadFailureTest : public SettingsManagerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SettingsLoadFailureTest, FailsWithOneErrorLine)
{
    const FailureCase& c = GetParam();
    bool loaded = false;
    if (c.content.empty())
    {
        settings->settingsPath = folder.file("absent.txt");
        ::testing::internal::CaptureStderr();
        // A missing file is also reported on the standard error stream, apart from the log. The
        // capture has to surround just this call so that the text can be checked.
        loaded = settings->load();
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("\" for reading!"), std::string::npos);
    }
    else
    {
        loaded = load(c.content);
    }
    EXPECT_FALSE(loaded);

    std::vector<std::string> errors;
    for (const std::string& line : log.lines())
    {
        // rfind() with position 0 looks only at the start of the line, so this is a test for the
        // prefix and a line with "[ERROR]" further on does not count.
        if (line.rfind("[ERROR]", 0) == 0)
            errors.push_back(line);
    }
    // Ends the test unless there is exactly one error, since errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u);
    std::string error = c.error;
    std::size_t path = error.find("<path>");
    // 6 is the length of "<path>". Cases without it skip this step and compare their text as it
    // stands.
    if (path != std::string::npos)
        error.replace(path, 6, settings->settingsPath);
    EXPECT_EQ(errors[0], "[ERROR][SettingsManager]" + error);
    EXPECT_FALSE(log.contains("[INFO][SettingsManager]Loaded settings file"));
}

// The cases take out the good line before adding the bad one, so the key occurs once. "lshift"
// fails because key names are matched with their case. Without player1.up there is no earlier key
// to fall back on, so its name stays empty and the load fails, unlike a gap later in the list.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLoadFailureTest,
    ::testing::Values(FailureCase{"MissingFile", "", "Couldn't load settings file! <path>: No such file or directory"},
                      FailureCase{"EscapeBound",
                                  withoutLine(bindingLines(), "player1.dash = E\n") + "player1.dash = Escape\n",
                                  "Key name \"Escape\" for player1.dash is kept for closing the game"},
                      FailureCase{"EscapeBoundWithWindowsLineEnd",
                                  withoutLine(bindingLines(), "player3.up = K\n") + "player3.up = Escape\r\n",
                                  "Key name \"Escape\" for player3.up is kept for closing the game"},
                      FailureCase{"UnknownName",
                                  withoutLine(bindingLines(), "player2.dash = J\n") + "player2.dash = Foo\n",
                                  "Unknown key name \"Foo\" for player2.dash"},
                      FailureCase{"NameInLowerCase",
                                  withoutLine(bindingLines(), "player4.right = T\n") + "player4.right = lshift\n",
                                  "Unknown key name \"lshift\" for player4.right"},
                      FailureCase{"NoFirstBinding", withoutLine(bindingLines(), "player1.up = A\n"),
                                  "Unknown key name \"\" for player1.up"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Files as people leave them: each loads, says what it made of a doubtful
// value, and is written back as described.
struct FileCase
{
    std::string name;
    std::string content;
    // The Warning lines of the load, without time stamps.
    std::vector<std::string> warnings;
    // Runs straight after the load, before any change, so it sees the values as they were read and
    // corrected.
    std::function<void(SettingsManager&)> check;
    // What the run changes before the save; may be empty.
    std::function<void(SettingsManager&)> change;
    // The whole file expected after save(), compared byte for byte. It differs from the content
    // even without a change when spacing is evened out or a number was corrected.
    std::string saved;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c)
{
    return out << c.name;
}

// Expects text with plain newlines: a line end that is already "\r\n" would get a second carriage
// return.
std::string withWindowsLineEnds(const std::string& text)
{
    std::string result;
    for (char c : text)
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}

std::string warning(const std::string& text)
{
    return "[WARNING][SettingsManager]" + text;
}

class SettingsFileCaseTest : public SettingsManagerTest, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(SettingsFileCaseTest, LoadsWarnsAndSaves)
{
    const FileCase& c = GetParam();
    ASSERT_TRUE(load(c.content));

    // Errors are gathered along with warnings, so an unexpected error makes the comparison fail
    // too. The order of the lines counts as well as their text.
    std::vector<std::string> warnings;
    for (const std::string& line : log.lines())
    {
        if (line.rfind("[WARNING]", 0) == 0 || line.rfind("[ERROR]", 0) == 0)
            warnings.push_back(line);
    }
    EXPECT_EQ(warnings, c.warnings);
    c.check(*settings);

    // A case that passes nullptr gives an empty function, and calling that would throw. Such cases
    // save what was loaded.
    if (c.change)
        c.change(*settings);
    settings->save();
    EXPECT_EQ(folder.read("settings.txt"), c.saved);
}

std::vector<FileCase> fileCases()
{
    const std::string bindings = bindingLines();
    // These helpers build a check for one expected number. The number is captured by value because
    // the returned check runs long after the helper's own call has ended.
    auto players = [](unsigned expected) {
        return [expected](SettingsManager& s) { EXPECT_EQ(s.getPlayers(), expected); };
    };
    auto fps = [](unsigned expected) { return [expected](SettingsManager& s) { EXPECT_EQ(s.getFps(), expected); }; };
    // Fields follow FileCase: name, content, warnings, check, change, saved. A number too high
    // becomes the upper limit, and text that is no whole number becomes the default. Log text is
    // cut at 200 bytes, but never inside a character: 199 nines and a two-byte letter make 201
    // bytes, so the letter is left out and 199 nines are shown.
    return {
        {"WindowsLineEnds",
         withWindowsLineEnds("# Window\nwidth = 1280\nfullscreen = TRUE\n" + bindings),
         {},
         [](SettingsManager& s) {
             // The carriage return must not become part of "TRUE" or of a key name. The volume
             // line added on saving is expected to end in "\r\n" like the rest of the file.
             EXPECT_EQ(s.getWidth(), 1280u);
             EXPECT_TRUE(s.getFullscreen());
             EXPECT_EQ(s.getKeyBinding("player1", "up"), sf::Keyboard::A);
         },
         [](SettingsManager& s) { s.getVolume() = 80; },
         withWindowsLineEnds("# Window\nwidth = 1280\nfullscreen = TRUE\n" + bindings + "volume = 80\n")},
        {"ByteOrderMark",
         "\xEF\xBB\xBFwidth = 1280\n# note\n" + bindings,
         {},
         [](SettingsManager& s) { EXPECT_EQ(s.getWidth(), 1280u); },
         nullptr,
         "\xEF\xBB\xBFwidth = 1280\n# note\n" + bindings},
        {"ByteOrderMarkBeforeAComment",
         "\xEF\xBB\xBF# note\nwidth=1280\n" + bindings,
         {},
         [](SettingsManager& s) { EXPECT_EQ(s.getWidth(), 1280u); },
         nullptr,
         "\xEF\xBB\xBF# note\nwidth = 1280\n" + bindings},
        {"TrailingBlanks",
         withoutLine(bindings, "player1.up = A\n") + "player1.up = W \t\nfullscreen = TRUE  \n",
         {},
         [](SettingsManager& s) {
             // The blank and the tab after W are dropped on reading and are gone after the save.
             // The binding also stands after the others here, so the order of the lines in the
             // file does not matter.
             EXPECT_EQ(s.getKeyBinding("player1", "up"), sf::Keyboard::W);
             EXPECT_TRUE(s.getFullscreen());
         },
         nullptr,
         withoutLine(bindings, "player1.up = A\n") + "player1.up = W\nfullscreen = TRUE\n"},
        {"PlayersZero", "players = 0\n" + bindings, {warning("Value \"0\" of players is outside 1 to 4; using 1")},
         players(1), nullptr, "players = 1\n" + bindings},
        {"PlayersMinusOne", "players = -1\n" + bindings,
         {warning("Value \"-1\" of players is outside 1 to 4; using 1")}, players(1), nullptr,
         "players = 1\n" + bindings},
        {"PlayersFive", "players = 5\n" + bindings, {warning("Value \"5\" of players is outside 1 to 4; using 4")},
         players(4), nullptr, "players = 4\n" + bindings},
        {"PlayersNine", "players = 9\n" + bindings, {warning("Value \"9\" of players is outside 1 to 4; using 4")},
         players(4), nullptr, "players = 4\n" + bindings},
        {"FpsZeroIsNoLimit", "fps = 0\n" + bindings, {}, fps(0), nullptr, "fps = 0\n" + bindings},
        // A negative rate would be below 0, which means no limit at all.
        {"FpsNegativeKeepsTheDefault", "fps = -60\n" + bindings,
         {warning("Value \"-60\" of fps is outside 0 to 1000; using 60")}, fps(60), nullptr, "fps = 60\n" + bindings},
        {"HugeValueIsLoggedCutShort", "width = " + std::string(1000000, '9') + "x\n" + bindings,
         {warning("Value \"" + std::string(200, '9') + "\"... (1000001 bytes) of width is not a whole number; using 720")},
         [](SettingsManager& s) { EXPECT_EQ(s.getWidth(), 720u); }, nullptr, "width = 720\n" + bindings},
        {"HugeValueIsCutBetweenCharacters", "width = " + std::string(199, '9') + "\xC3\xA9" + "\n" + bindings,
         {warning("Value \"" + std::string(199, '9') + "\"... (201 bytes) of width is not a whole number; using 720")},
         [](SettingsManager& s) { EXPECT_EQ(s.getWidth(), 720u); }, nullptr, "width = 720\n" + bindings},
        // As the options screen refuses it; the file keeps its line.
        {"StartAsDashButton", bindings + "player2.dashButton = Start\n",
         {warning("Button \"Start\" for player2.dashButton refused: Start pauses the game, so it can't dash; X "
                  "dashes")},
         [](SettingsManager& s) { EXPECT_EQ(s.getDashButton("player2"), Button::X); }, nullptr,
         bindings + "player2.dashButton = Start\n"},
        {"FpsInScientificNotation", "fps = 1e9\n" + bindings,
         {warning("Value \"1e9\" of fps is not a whole number; using 60")}, fps(60), nullptr, "fps = 60\n" + bindings},
        {"FpsTooHigh", "fps = 1000000000\n" + bindings,
         {warning("Value \"1000000000\" of fps is outside 0 to 1000; using 1000")}, fps(1000), nullptr,
         "fps = 1000\n" + bindings},
        {"FpsBeyondAnyNumber", "fps=99999999999999999999999\n" + bindings,
         {warning("Value \"99999999999999999999999\" of fps is outside 0 to 1000; using 1000")}, fps(1000), nullptr,
         "fps = 1000\n" + bindings},
        {"TrailingJunk", "fps = 12abc\n" + bindings,
         {warning("Value \"12abc\" of fps is not a whole number; using 60")}, fps(60), nullptr,
         "fps = 60\n" + bindings},
        {"VolumeTooHigh", "volume = 250\n" + bindings,
         {warning("Value \"250\" of volume is outside 0 to 100; using 100")},
         [](SettingsManager& s) { EXPECT_EQ(s.getVolume(), 100u); }, nullptr, "volume = 100\n" + bindings},
        {"EmptyNumber", "width =\n" + bindings, {warning("Value \"\" of width is not a whole number; using 720")},
         [](SettingsManager& s) { EXPECT_EQ(s.getWidth(), 720u); }, nullptr, "width = 720\n" + bindings},
        {"ChangedValuesWithoutALine",
         "# only bindings\n" + bindings,
         {},
         [](SettingsManager& s) { EXPECT_EQ(s.getVolume(), 1u); },
         [](SettingsManager& s) {
             // None of the three has a line, so the save appends them. They appear as fullscreen,
             // volume, then the controller flag, which is neither the order of these assignments
             // nor alphabetical.
             s.getVolume() = 35;
             s.usesController(1) = true;
             s.getFullscreen() = true;
         },
         "# only bindings\n" + bindings + "fullscreen = TRUE\nvolume = 35\nplayer2.useController = TRUE\n"},
        // P pauses and Space presses buttons: such a binding gives way to the
        // player's key of the shipped settings, and the file keeps its line.
        {"ReservedKeysTakeTheShippedOnes",
         withoutLine(withoutLine(bindings, "player1.up = A\n"), "player3.dash = O\n") +
             "player1.up = P\nplayer3.dash = Space\n",
         {warning("Key name \"P\" for player1.up belongs to the game; using W"),
          warning("Key name \"Space\" for player3.dash belongs to the game; using U")},
         [](SettingsManager& s) {
             // W and U are the keys used in place of P and Space. The replacement lives in memory
             // only: the saved file still says P and Space, so the warning would come again at the
             // next load.
             EXPECT_EQ(s.getKeyBinding("player1", "up"), sf::Keyboard::W);
             EXPECT_EQ(s.getKeyBinding("player3", "dash"), sf::Keyboard::U);
         },
         nullptr,
         withoutLine(withoutLine(bindings, "player1.up = A\n"), "player3.dash = O\n") +
             "player1.up = P\nplayer3.dash = Space\n"},
        {"IndentedComment", "  # note\n\t# volume = 7\nvolume = 20\n" + bindings, {},
         [](SettingsManager& s) { EXPECT_EQ(s.getVolume(), 20u); }, nullptr,
         "  # note\n\t# volume = 7\nvolume = 20\n" + bindings},
    };
}

// GoogleTest calls fileCases() when it registers the tests, after main() has started, so the key
// name table is ready when bindingLines() reads it.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFileCaseTest, ::testing::ValuesIn(fileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(SettingsManagerTest, SavePutsValuesBackInPlace)
{
    std::string content = "# Window\nwidth=720\nheight = 480\n\nfullscreen = FALSE\nvolume = 50\n"
                          "player3.useController = FALSE\nplayer1.up = A\n";
    // player1.up already stands in the content, so its line is taken out of the bindings to keep
    // the key from appearing twice.
    ASSERT_TRUE(load(content + withoutLine(bindingLines(), "player1.up = A\n")));
    settings->getFullscreen() = true;
    settings->getVolume() = 80;
    settings->usesController(2) = true;
    settings->save();

    // A successful save must clear the mark for unsaved changes.
    EXPECT_FALSE(settings->settingsFile.modified);
    // fps, players and three of the flags have no line, so none is added.
    EXPECT_EQ(folder.read("settings.txt"), "# Window\nwidth = 720\nheight = 480\n\nfullscreen = TRUE\nvolume = 80\n"
                                           "player3.useController = TRUE\nplayer1.up = A\n" +
                                               withoutLine(bindingLines(), "player1.up = A\n"));
}

TEST_F(SettingsManagerTest, SaveAfterFileWasDeletedWritesEverythingSorted)
{
    // With the file gone there are no lines to keep, so the comment is lost and the settings are
    // written anew, including ones that never had a line. The expected text holds no netDelay,
    // netPlayers, dashButton or bot keys.
    ASSERT_TRUE(load("# gone with the file\n" + bindingLines()));
    std::filesystem::remove(settings->settingsPath);
    settings->save();

    std::string expected = "effects = 70\nfps = 60\nfullscreen = FALSE\nheight = 480\n";
    for (int player = 0; player < 4; ++player)
    {
        std::string name = playerNames[player];
        // Actions in key order: dash, down, left, right, up.
        for (int action : {4, 2, 1, 3, 0})
            expected += name + "." + actions[action] + " = " + keyCodeToName.at(bindingCode(player, action)) + "\n";
        expected += name + ".useController = FALSE\n";
    }
    expected += "players = 1\nrounds = 3\nrumble = TRUE\nscreenShake = TRUE\nvolume = 1\nwidth = 720\n";
    EXPECT_EQ(folder.read("settings.txt"), expected);
}

TEST_F(SettingsManagerTest, ReboundKeysAndDashButtonsAreSavedInTheirOwnLinesAndOnlyThey)
{
    // Player 2's left has no line: it takes player 2's up and keeps no line.
    const std::string content = withoutLine(bindingLines(), "player2.left = G\n") +
                                "player1.dashButton = Y\nplayer2.dashButton = X\n";
    ASSERT_TRUE(load(content));
    EXPECT_EQ(settings->getDashButton("player1"), Button::Y);
    EXPECT_EQ(settings->getDashButton("player3"), Button::X);
    EXPECT_EQ(settings->getKeyBinding("player2", "left"), sf::Keyboard::F);

    // T is also player 4's right. Assigning through the accessor does not refuse a shared key, and
    // the save is expected to write it as given.
    settings->getKeyBinding("player1", "up") = sf::Keyboard::T;
    settings->getDashButton("player2") = Button::A;
    settings->save();

    std::string expected = content;
    // 14 and 22 are the lengths of the two texts being replaced, so the newline after each stays
    // in place.
    expected.replace(expected.find("player1.up = A"), 14, "player1.up = T");
    expected.replace(expected.find("player2.dashButton = X"), 22, "player2.dashButton = A");
    EXPECT_EQ(folder.read("settings.txt"), expected);
}

TEST_F(SettingsManagerTest, AFailedSaveIsLoggedAsAnError)
{
    ASSERT_TRUE(load(bindingLines()));
    settings->getVolume() = 40;
    std::filesystem::remove(settings->settingsPath);
    // mkfifo() fails if the path exists, which is why the file is removed first. Opening a FIFO
    // for writing normally waits for a reader, so the save has to look at the kind of file and
    // report it, or the test would hang.
    ASSERT_EQ(mkfifo(settings->settingsPath.c_str(), 0644), 0);

    ::testing::internal::CaptureStderr();
    settings->save();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.linesOf("SettingsManager").back(), "[ERROR][SettingsManager]Couldn't save settings file! " +
                                                         settings->settingsPath + ": not a regular file but a FIFO");
}

TEST_F(SettingsManagerTest, AnUnknownDashButtonNameIsWarnedAboutAndXDashes)
{
    // An unknown button name is milder than an unknown key name: the load still succeeds, and the
    // player gets X with a warning.
    ASSERT_TRUE(load(bindingLines() + "player3.dashButton = Triangle\n"));
    EXPECT_EQ(settings->getDashButton("player3"), Button::X);
    EXPECT_TRUE(log.contains("[WARNING][SettingsManager]Unknown button name \"Triangle\" for player3.dashButton; X dashes"));
}

TEST_F(SettingsManagerTest, BotSeatsAreReadWarnedAboutAndSavedOnlyWhenChanged)
{
    // Bot names are read without regard to case, so "hard" and "EASY" both count. An unknown word
    // gives Off and a warning, and the load goes on.
    const std::string head = bindingLines() + "player2.bot = hard\nplayer3.bot = Sometimes\nplayer4.bot = EASY\n";
    ASSERT_TRUE(load(head));
    EXPECT_EQ(settings->getBotSkill(0), BotSkill::Off);
    EXPECT_EQ(settings->getBotSkill(1), BotSkill::Hard);
    EXPECT_EQ(settings->getBotSkill(2), BotSkill::Off);
    EXPECT_EQ(settings->getBotSkill(3), BotSkill::Easy);
    // Seats count from 0 to 3. Unlike usesController(), asking for seat 4 does not throw but
    // answers Off.
    EXPECT_EQ(settings->getBotSkill(4), BotSkill::Off);
    EXPECT_TRUE(log.contains("[WARNING][SettingsManager]Unknown bot \"Sometimes\" for player3.bot (OFF, EASY, NORMAL "
                             "or HARD); a person plays"));

    // Player 1 gets a bot, player 4 gives it up; the others stay as written.
    settings->setBotSkill(0, BotSkill::Normal);
    settings->setBotSkill(3, BotSkill::Off);
    // There is no seat 9, so this call must pass without any effect.
    settings->setBotSkill(9, BotSkill::Hard);
    settings->save();
    const std::string saved = folder.read("settings.txt");
    // Player 2 keeps its lower-case "hard" and player 3 its unknown word, since neither was set.
    // Player 4's line changes in place to OFF.
    EXPECT_NE(saved.find("player2.bot = hard\nplayer3.bot = Sometimes\nplayer4.bot = OFF\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("player1.bot = NORMAL\n"), std::string::npos) << saved;

    settings->clear();
    ASSERT_TRUE(load(saved));
    EXPECT_EQ(settings->getBotSkill(0), BotSkill::Normal);
    EXPECT_EQ(settings->getBotSkill(3), BotSkill::Off);
}

} // namespace

namespace
{
struct EffectsCase
{
    // Used as the test's name by the suite below, so it must be unique there and a valid part of
    // an identifier.
    const char* name;
    // The file's line for the key; empty for none.
    std::string line;
    // The value set while the game runs; none leaves it as read.
    int changeTo;
    // The value expected right after the load, before changeTo is applied: 70 when the file has no
    // line.
    unsigned readAs;
    // What the file ends with after the save.
    std::string savedTail;
};

// GoogleTest finds this function through the type's namespace and prints the name in place of raw
// bytes. It does the same work here as the output operators above.
void PrintTo(const EffectsCase& effectsCase, std::ostream* out)
{
    *out << effectsCase.name;
}

class EffectsVolumeTest : public SettingsManagerTest, public ::testing::WithParamInterface<EffectsCase>
{
};
} // namespace

TEST_P(EffectsVolumeTest, IsReadAndOnlyAddedToAFileWithoutItWhenChanged)
{
    const EffectsCase& effectsCase = GetParam();
    const std::string head = "volume = 50\n" + bindingLines();
    ASSERT_TRUE(load(head + effectsCase.line));
    EXPECT_EQ(settings->getEffects(), effectsCase.readAs);

    // 0 is a real volume, so a negative number marks "no change". The sign is tested before the
    // cast, which would turn -1 into a huge unsigned value.
    if (effectsCase.changeTo >= 0)
        settings->getEffects() = static_cast<unsigned>(effectsCase.changeTo);
    settings->save();
    EXPECT_EQ(folder.read("settings.txt"), head + effectsCase.savedTail);

    // And it reads back as it was saved.
    settings->clear();
    // The instance was cleared, so the value must come from the saved text or, where no line was
    // written, from the default.
    ASSERT_TRUE(load(folder.read("settings.txt")));
    EXPECT_EQ(settings->getEffects(), effectsCase.changeTo >= 0 ? static_cast<unsigned>(effectsCase.changeTo)
                                                                : effectsCase.readAs);
}

// Setting an absent value to 70 adds no line, because it equals the default, while 25 does. A line
// that is already there is always written again, even if just its spacing changes, and the last
// case shows that 0 is stored and not taken for absent.
INSTANTIATE_TEST_SUITE_P(
    Files, EffectsVolumeTest,
    ::testing::Values(EffectsCase{"AbsentAndUnchanged", "", -1, 70, ""},
                      EffectsCase{"AbsentAndChanged", "", 25, 70, "effects = 25\n"},
                      EffectsCase{"AbsentAndSetToTheDefault", "", 70, 70, ""},
                      EffectsCase{"PresentAndUnchanged", "effects=40\n", -1, 40, "effects = 40\n"},
                      EffectsCase{"PresentAndChanged", "effects = 40\n", 0, 40, "effects = 0\n"}),
    [](const ::testing::TestParamInfo<EffectsCase>& info) { return std::string(info.param.name); });
