/*
 * Tests the end-to-end harness itself: the virtual display, the WAV reader, the runtime tree and
 * the process driver. FakeStagedGame makes a small staged folder, GameTree lays out its own tree
 * from it, and GameProcess starts that tree's executable on an XvfbDisplay. StandInGame swaps the
 * executable for a link to a small window program, which prints the input it receives, so the
 * tests compare its standard output with what they sent. The staged folder has to outlive the
 * trees made from it, because their executable is a link into it.
 */
#include "assets/AssetFiles.hpp"
#include "support/Command.hpp"
#include "support/GameProcess.hpp"
#include "support/GameTree.hpp"
#include "support/ScreenChecks.hpp"
#include "support/TempFolder.hpp"
#include "support/WavFile.hpp"
#include "support/WindowWatcher.hpp"
#include "support/XvfbDisplay.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

bool displayAnswers(const std::string& name)
{
    return runCommand({"xdpyinfo", "-display", name}).status == 0;
}

// Whether the stand-in has drawn its colour into its window, within a few seconds.
bool showsStandInColour(const GameProcess& game)
{
    return waitUntil([&] { return game.screenshot().getPixel(0, 0) == sf::Color(200, 40, 20); },
                     std::chrono::seconds(5));
}

// A staged runtime tree of the test's own, so the harness is checked without
// depending on what the build has staged so far.
class FakeStagedGame
{
public:
    // GameTree refuses a staged tree without bin/ostrel, so a file has to be there even though
    // this text cannot run. The files hold different texts, so a test can tell which one it has
    // read.
    FakeStagedGame()
    {
        root = TempFolder::make("ostrel-staged");
        fs::create_directories(root + "/bin");
        fs::create_directories(root + "/assets/Maps");
        fs::create_directories(root + "/assets/Player");
        writeTextFile(root + "/bin/ostrel", "executable");
        writeTextFile(root + "/assets/Maps/topdowntest01.tmx", "staged map");
        writeTextFile(root + "/assets/Maps/tiles.png", "staged tiles");
        writeTextFile(root + "/assets/Player/black.png", "staged portrait");
        writeTextFile(root + "/assets/Mainmenu.png", "staged picture");
    }
    ~FakeStagedGame()
    {
        fs::remove_all(root);
    }

    std::string root;
};

// Low byte first: 44100 is 0xAC44 and becomes 44 AC 00 00 in 4 bytes. Higher bytes than asked for
// are dropped; bytes may be 4 at most, as a shift by 32 is undefined.
std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

// Builds a WAV file with one fmt and one data chunk; format 1 is integer PCM, 3 is float. With
// finished false both length fields are 0, as in a recording whose writer has not yet gone back to
// fill them in.
std::string makeWav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, const std::string& data,
                    bool finished = true)
{
    // Bytes per second, then bytes per frame: 16-bit stereo gives 44100 * 2 * 16 / 8 = 176400 and
    // 2 * 16 / 8 = 4. The fields add up to the 16 that the chunk header states.
    std::string fmt = littleEndian(format, 2) + littleEndian(channels, 2) + littleEndian(44100, 4) + littleEndian(44100 * channels * bits / 8, 4) +
                      littleEndian(channels * bits / 8, 2) + littleEndian(bits, 2);
    std::string body = "WAVE" + std::string("fmt ") + littleEndian(16, 4) + fmt + "data" +
                       littleEndian(finished ? static_cast<std::uint32_t>(data.size()) : 0, 4) + data;
    // The RIFF length counts what follows it: 36 bytes of headers plus the data, so 44 for 8 bytes
    // of samples.
    return "RIFF" + littleEndian(finished ? static_cast<std::uint32_t>(body.size()) : 0, 4) + body;
}

std::string floats(const std::vector<float>& values)
{
    std::string text;
    for (float value : values)
    {
        std::uint32_t raw = 0;
        // Copies the bits without converting the value: -0.5f is 0xBF000000 and ends up as 00 00
        // 00 BF.
        std::memcpy(&raw, &value, sizeof raw);
        text += littleEndian(raw, 4);
    }
    return text;
}

} // namespace

TEST(XvfbDisplayTest, ServesItsDisplayUntilDestroyed)
{
    std::string name;
    int number = 0;
    {
        XvfbDisplay display;
        name = display.name();
        number = display.number();
        EXPECT_EQ(name, ":" + std::to_string(number));
        EXPECT_TRUE(fs::exists("/tmp/.X11-unix/X" + std::to_string(number)));
        EXPECT_TRUE(displayAnswers(name));
    }
    EXPECT_FALSE(fs::exists("/tmp/.X11-unix/X" + std::to_string(number)));
    EXPECT_FALSE(displayAnswers(name));
}

TEST(XvfbDisplayTest, TwoDisplaysSideBySideGetTheirOwnNumbers)
{
    XvfbDisplay first;
    XvfbDisplay second;
    EXPECT_NE(first.number(), second.number());
    EXPECT_TRUE(displayAnswers(first.name()));
    EXPECT_TRUE(displayAnswers(second.name()));
}

TEST(XvfbDisplayTest, MakeDefaultSetsDisplay)
{
    XvfbDisplay display;
    display.makeDefault();
    // Building a std::string from a null pointer is undefined, so an unset variable has to stop
    // the test first.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(std::string(std::getenv("DISPLAY")), display.name());
}

TEST(WavFileTest, ReadsSamplesAndTellsSilence)
{
    struct Case
    {
        const char* description;
        std::string bytes;
        unsigned int channels;
        // Counts single values, not frames: four 16-bit values in two channels are 4.
        std::size_t sampleCount;
        bool silent;
    };
    // Silence allows for the smallest steps: 0xFFFF and 1 are -1 and 1 in signed 16 bits and still
    // pass. 8-bit samples are unsigned around 128, so 0xF0 lies 112 above the middle. NaN has its
    // own row because ordered comparisons with it are false, and a plain test for loudness would
    // miss it. With lengths of 0 the samples are read up to the end of the file, here two; a file
    // with none yet still loads and counts as silent.
    const Case cases[] = {
        {"16-bit silence", makeWav(1, 2, 16, littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(0xFFFF, 2) + littleEndian(1, 2)), 2, 4, true},
        {"16-bit tone", makeWav(1, 1, 16, littleEndian(0, 2) + littleEndian(0x4000, 2) + littleEndian(0xC000, 2)), 1, 3, false},
        {"8-bit silence sits at 128", makeWav(1, 1, 8, std::string(4, static_cast<char>(128))), 1, 4, true},
        {"8-bit tone", makeWav(1, 1, 8, std::string(1, static_cast<char>(128)) + std::string(1, '\xF0')), 1, 2,
         false},
        {"float silence", makeWav(3, 2, 32, floats({0.0f, -0.0f})), 2, 2, true},
        {"float tone", makeWav(3, 2, 32, floats({0.0f, -0.5f})), 2, 2, false},
        {"float NaN is not silence", makeWav(3, 1, 32, floats({std::nanf("")})), 1, 1, false},
        {"unfinished header reads to the end", makeWav(1, 1, 16, littleEndian(0, 2) + littleEndian(0x2000, 2), false), 1, 2, false},
        {"no samples yet", makeWav(1, 2, 16, "", false), 2, 0, true},
    };
    std::string path = (fs::temp_directory_path() / ("ostrel-wav-" + std::to_string(getpid()) + ".wav")).string();
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.description);
        writeTextFile(path, testCase.bytes);
        WavFile wav;
        ASSERT_TRUE(wav.load(path));
        EXPECT_EQ(wav.channels, testCase.channels);
        EXPECT_EQ(wav.sampleRate, 44100u);
        EXPECT_EQ(wav.samples.size(), testCase.sampleCount);
        EXPECT_EQ(wav.isSilent(), testCase.silent);
    }
    fs::remove(path);
}

TEST(WavFileTest, ScalesSamplesToFullVolume)
{
    std::string path = (fs::temp_directory_path() / ("ostrel-wav-" + std::to_string(getpid()) + ".wav")).string();
    // 0x8000 is -32768 and 0x4000 is 16384 in signed 16 bits; divided by 32768 they give -1.0 and
    // 0.5.
    writeTextFile(path, makeWav(1, 1, 16, littleEndian(0x8000, 2) + littleEndian(0x4000, 2)));
    WavFile wav;
    ASSERT_TRUE(wav.load(path));
    ASSERT_EQ(wav.samples.size(), 2u);
    EXPECT_FLOAT_EQ(wav.samples[0], -1.0f);
    EXPECT_FLOAT_EQ(wav.samples[1], 0.5f);
    EXPECT_FALSE(wav.isSilent(0.9f));
    // The limit itself still counts as silent: the loudest sample is exactly 1.0.
    EXPECT_TRUE(wav.isSilent(1.0f));
    fs::remove(path);
}

TEST(WavFileTest, RejectsWhatIsNotAWavFile)
{
    std::string path = (fs::temp_directory_path() / ("ostrel-wav-" + std::to_string(getpid()) + ".wav")).string();
    // In order: empty, cut off after four bytes, wrong form type, format code 2, 12-bit samples.
    // The length 12 is passed because the literal contains zero bytes, and the string would
    // otherwise end after RIFF.
    const std::string contents[] = {"", "RIFF", std::string("RIFF\0\0\0\0WAVX", 12), makeWav(2, 1, 16, littleEndian(0, 2)),
                                    makeWav(1, 1, 12, littleEndian(0, 2))};
    for (const auto& content : contents)
    {
        writeTextFile(path, content);
        WavFile wav;
        EXPECT_FALSE(wav.load(path));
    }
    fs::remove(path);
    WavFile missing;
    EXPECT_FALSE(missing.load(path));
}

TEST(GameTreeTest, LaysOutATreeOfItsOwn)
{
    FakeStagedGame staged;
    GameTree tree("width = 800\n", staged.root);
    EXPECT_NE(tree.path().find("ostrel-tree-"), std::string::npos);
    EXPECT_EQ(fs::read_symlink(tree.executablePath()), fs::path(staged.root + "/bin/ostrel"));
    EXPECT_EQ(tree.readSettings(), "width = 800\n");
    EXPECT_TRUE(fs::is_directory(tree.logDirectory()));
    EXPECT_EQ(readTextFile(tree.path() + "/assets/Maps/topdowntest01.tmx"), "staged map");
    EXPECT_EQ(readTextFile(tree.path() + "/assets/Mainmenu.png"), "staged picture");
    EXPECT_EQ(readTextFile(tree.audioConfigPath()), "drivers = wave\n\n[wave]\nfile = " + tree.audioPath() + "\n");
}

TEST(GameTreeTest, ChangesSingleAssetsWithoutTouchingTheStagedOnes)
{
    FakeStagedGame staged;
    GameTree tree("", staged.root);
    tree.writeAsset("Maps/topdowntest01.tmx", "test map");
    // characters[0] has to name Player/black.png, as the checks below look for that file.
    tree.removeAsset(assetFiles::characters[0]);
    tree.writeAsset("Extra/new.txt", "new");

    EXPECT_EQ(readTextFile(tree.path() + "/assets/Maps/topdowntest01.tmx"), "test map");
    EXPECT_EQ(readTextFile(tree.path() + "/assets/Maps/tiles.png"), "staged tiles");
    EXPECT_FALSE(fs::exists(tree.path() + "/assets/Player/black.png"));
    EXPECT_TRUE(fs::is_directory(tree.path() + "/assets/Player"));
    EXPECT_EQ(readTextFile(tree.path() + "/assets/Extra/new.txt"), "new");

    EXPECT_EQ(readTextFile(staged.root + "/assets/Maps/topdowntest01.tmx"), "staged map");
    EXPECT_TRUE(fs::exists(staged.root + "/assets/Player/black.png"));
    EXPECT_FALSE(fs::exists(staged.root + "/assets/Extra"));

    EXPECT_THROW(tree.writeAsset("../config/settings.txt", "x"), std::runtime_error);
}

TEST(GameTreeTest, IsRemovedUnlessKept)
{
    FakeStagedGame staged;
    struct Case
    {
        bool keepCalled;
        const char* environment;
        bool remains;
    };
    // keep() or the variable set to 1 leaves the tree behind; 0 counts as not set.
    const Case cases[] = {{false, nullptr, false}, {true, nullptr, true}, {false, "1", true}, {false, "0", false}};
    for (const auto& testCase : cases)
    {
        if (testCase.environment)
            setenv("OSTREL_KEEP_TEST_TREES", testCase.environment, 1);
        else
            unsetenv("OSTREL_KEEP_TEST_TREES");
        std::string path;
        {
            // The inner scope runs the destructor, after which the folder is looked for, so path
            // is copied out first.
            GameTree tree("", staged.root);
            path = tree.path();
            if (testCase.keepCalled)
                tree.keep();
        }
        EXPECT_EQ(fs::exists(path), testCase.remains) << path;
        fs::remove_all(path);
    }
    unsetenv("OSTREL_KEEP_TEST_TREES");
}

TEST(GameTreeTest, RefusesAStagedTreeWithoutExecutable)
{
    FakeStagedGame staged;
    fs::remove(staged.root + "/bin/ostrel");
    EXPECT_THROW(GameTree("", staged.root), std::runtime_error);
}

namespace
{

// A staged tree whose executable is the stand-in window.
class StandInGame
{
public:
    StandInGame()
    {
        // create_symlink fails if the name is taken, so the plain file goes first. staged is
        // already complete here, since members are constructed before the body runs.
        fs::remove(staged.root + "/bin/ostrel");
        fs::create_symlink(OSTREL_HARNESS_WINDOW, staged.root + "/bin/ostrel");
    }

    FakeStagedGame staged;
};

// Counts whole lines equal to line; a last one without a newline is left out. After a match,
// position moves onto the newline, so in two lines of "wheel 1" the matches at 0 and 8 both count.
// line must not be empty, or position would not move on.
int countLines(const std::string& text, const std::string& line)
{
    int count = 0;
    std::size_t position = 0;
    while ((position = text.find(line + "\n", position)) != std::string::npos)
    {
        if (position == 0 || text[position - 1] == '\n')
            ++count;
        position += line.size();
    }
    return count;
}

} // namespace

TEST(GameProcessTest, FindsMovesShowsAndClosesTheWindow)
{
    XvfbDisplay display;
    StandInGame standIn;
    GameTree tree("", standIn.staged.root);
    GameProcess game(tree, display);

    game.findWindow();
    EXPECT_EQ(game.visibleWindows().size(), 1u);
    EXPECT_EQ(game.windowTitle(), "Ostrel");
    EXPECT_EQ(game.windowPosition(), sf::Vector2i(0, 0));
    EXPECT_EQ(game.windowSize(), sf::Vector2u(320, 240));

    ASSERT_TRUE(showsStandInColour(game));
    sf::Image screenshot = game.screenshot();
    ASSERT_EQ(screenshot.getSize(), sf::Vector2u(320, 240));
    EXPECT_EQ(screenshot.getPixel(0, 0), sf::Color(200, 40, 20));
    // The last pixel of a 320 by 240 picture; together with the first it shows up a picture that
    // is shifted or cut.
    EXPECT_EQ(screenshot.getPixel(319, 239), sf::Color(200, 40, 20));

    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(countLines(game.standardOutput(), "closed"), 1);
}

TEST(GameProcessTest, SendsKeysAndMouseAtWindowCoordinates)
{
    XvfbDisplay display;
    StandInGame standIn;
    GameTree tree("", standIn.staged.root);
    GameProcess game(tree, display);
    game.findWindow();
    // Drawn from inside its event loop, which then hears what is sent.
    ASSERT_TRUE(showsStandInColour(game));

    game.pressKey("space");
    game.click(10, 20);
    // Button 3 is the right button in X; the output names it 1, SFML's number for it.
    game.click(30, 40, 3);
    game.drag(50, 60, 150, 160);
    // Two steps arrive as two wheel events of 1, and not as one of 2.
    game.scrollWheel(100, 100, 2);
    game.scrollWheel(100, 100, -1);
    game.requestClose();
    ASSERT_EQ(game.waitForExit(), 0);

    std::string output = game.standardOutput();
    EXPECT_EQ(countLines(output, "space held"), 1) << output;
    EXPECT_EQ(countLines(output, "press 0 10 20"), 1) << output;
    EXPECT_EQ(countLines(output, "release 0 10 20"), 1) << output;
    EXPECT_EQ(countLines(output, "press 1 30 40"), 1) << output;
    EXPECT_EQ(countLines(output, "press 0 50 60"), 1) << output;
    EXPECT_EQ(countLines(output, "release 0 150 160"), 1) << output;
    EXPECT_EQ(countLines(output, "wheel 1"), 2) << output;
    EXPECT_EQ(countLines(output, "wheel -1"), 1) << output;
}

TEST(GameProcessTest, KillsAGameThatDoesNotEnd)
{
    XvfbDisplay display;
    StandInGame standIn;
    GameTree tree("", standIn.staged.root);
    // Outlives the process object, whose destructor has to kill and reap the child: kill with
    // signal 0 still succeeds for a child that is dead but not reaped.
    pid_t pid = 0;
    {
        GameProcess game(tree, display);
        game.findWindow();
        pid = game.pid();
        EXPECT_FALSE(game.waitForExit(std::chrono::milliseconds(200)).has_value());
    }
    // Reaped and gone: no such process any more.
    EXPECT_NE(kill(pid, 0), 0);
}

TEST(GameProcessTest, ReportsAGameThatEndsWithoutAWindow)
{
    XvfbDisplay display;
    FakeStagedGame staged;
    fs::remove(staged.root + "/bin/ostrel");
    writeTextFile(staged.root + "/bin/ostrel", "#!/bin/sh\necho failing >&2\nexit 3\n");
    // A newly written file has no execute permission, without which the script could not be
    // started.
    fs::permissions(staged.root + "/bin/ostrel", fs::perms::owner_all);
    GameTree tree("", staged.root);
    WindowWatcher watcher(display.name());
    GameProcess game(tree, display);

    EXPECT_THROW(game.findWindow(std::chrono::seconds(10)), std::runtime_error);
    EXPECT_EQ(game.waitForExit(), 3);
    EXPECT_EQ(game.standardError(), "failing\n");
    EXPECT_EQ(watcher.windowsShown(), 0);
}
