/*
 * Checks the two halves of the log: how one line is put together from a time, a level, a class
 * name and a message, and how the file behind it is opened, emptied, locked or refused. The
 * formatting tests pass fixed times, so their results can be compared as whole strings. The file
 * tests work in a TempFolder, most of them pointing the static Debug::logDirectory at it before
 * openLogFile(), and then read the result back from disk. Debug's state is shared by the whole
 * process, so a test that opens the log closes it again.
 */
#include "core/Debug.hpp"

#include "app/Game.hpp"
#include "gui/Gui.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Starts from a zeroed tm, so the date fields are defined but stay zero; the expected lines hold
// nothing but hour, minute and second.
std::tm timeOfDay(int hour, int minute, int second)
{
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count. It reads through a stream of its own and therefore sees just what has reached the file,
// which the test on unbuffered lines depends on.
std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(DebugTest, FormatsTheStampTheLevelTagTheClassAndTheMessage)
{
    struct Case
    {
        std::tm time;
        LogLevel level;
        const char* className;
        const char* message;
        const char* expected;
    };
    // Single digits are padded to two, as 9, 5, 3 becomes 09:05:03. A level outside the named
    // ones, here 3 and -1, drops its tag with the brackets and leaves no empty pair. The message
    // is copied as it is, whether empty, spaced or bracketed.
    const Case cases[] = {
        {timeOfDay(9, 5, 3), LogLevel::Info, "GameObjectManager", "Constructed",
         "[09:05:03][INFO][GameObjectManager]Constructed"},
        {timeOfDay(7, 4, 9), LogLevel::Warning, "Debug", "Loaded log file", "[07:04:09][WARNING][Debug]Loaded log file"},
        {timeOfDay(23, 59, 59), LogLevel::Error, "AssetManager", "Failed", "[23:59:59][ERROR][AssetManager]Failed"},
        {timeOfDay(0, 0, 5), LogLevel::Info, "Game", "x", "[00:00:05][INFO][Game]x"},
        {timeOfDay(12, 0, 0), static_cast<LogLevel>(3), "Game", "Shutdown", "[12:00:00][Game]Shutdown"},
        {timeOfDay(12, 0, 0), static_cast<LogLevel>(-1), "Game", "Shutdown", "[12:00:00][Game]Shutdown"},
        {timeOfDay(10, 10, 10), LogLevel::Info, "Game", "", "[10:10:10][INFO][Game]"},
        {timeOfDay(1, 2, 3), LogLevel::Info, "Game", "  spaced [text] kept ", "[01:02:03][INFO][Game]  spaced [text] kept "},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(Debug::formatLine(testCase.className, testCase.message, testCase.level, testCase.time),
                  testCase.expected);
    }
}

TEST(DebugTest, NamesTheClassAsDeclared)
{
    std::tm noon = timeOfDay(12, 0, 0);
    EXPECT_EQ(Debug::formatLine<Game>("Shutdown", LogLevel::Info, noon), "[12:00:00][INFO][Game]Shutdown");
    EXPECT_EQ(Debug::formatLine<Debug>("", LogLevel::Info, noon), "[12:00:00][INFO][Debug]");
    // No namespace in front of a class that lives in one.
    EXPECT_EQ(Debug::formatLine<gui::Gui>("x", LogLevel::Info, noon), "[12:00:00][INFO][Gui]x");
}

TEST(DebugTest, StampsTheLocalTimeOfTheCall)
{
    // The clock may pass into the next second between these calls, so the line may carry any
    // second from before to after. If before is 100 and after is 101, two lines are allowed;
    // comparing with one of them alone would fail now and then.
    std::time_t before = std::time(nullptr);
    std::string line = Debug::formatLine<Game>("Now", LogLevel::Info);
    std::time_t after = std::time(nullptr);

    std::vector<std::string> allowed;
    for (std::time_t moment = before; moment <= after; ++moment)
    {
        std::tm local{};
        localtime_r(&moment, &local);
        allowed.push_back(Debug::formatLine<Game>("Now", LogLevel::Info, local));
    }
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), line), allowed.end()) << line;
}

TEST(DebugTest, OpenLogFileCreatesTheMissingFoldersAndWritesItsFirstLine)
{
    TempFolder folder;
    // Neither game nor logs exists yet, so two levels have to be made. The slash at the end
    // matters, because the file name is joined on without one.
    std::string logFolder = folder.path + "/game/logs/";
    Debug::logDirectory = logFolder;

    ASSERT_TRUE(Debug::openLogFile());
    // Opening turns logDirectory from the folder into the path of the file, which is why the test
    // keeps the folder in logFolder for reading back.
    EXPECT_EQ(Debug::logDirectory, logFolder + "Release.log");
    Debug::log<Game>("Second", LogLevel::Warning);
    Debug::closeLogFile();

    std::vector<std::string> lines = readLines(logFolder + "Release.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d\d:\d\d:\d\d\]\[INFO\]\[Debug\]Loaded log file)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\[\d\d:\d\d:\d\d\]\[WARNING\]\[Game\]Second)"))) << lines[1];
}

// Does not set Debug::logDirectory: the value it already holds must lead from bin to ../logs/ for
// the checks to pass.
TEST(DebugTest, OpenLogFileEmptiesTheLogBesideTheWorkingFolder)
{
    TempFolder folder;
    fs::create_directories(folder.path + "/bin");
    fs::create_directories(folder.path + "/logs");
    // The unnamed stream is destroyed at the end of this statement, so the old line is on disk
    // before the log is opened.
    std::ofstream(folder.path + "/logs/Release.log") << "a line of an earlier run\n";
    ASSERT_EQ(chdir((folder.path + "/bin").c_str()), 0);

    ASSERT_TRUE(Debug::openLogFile());
    Debug::closeLogFile();

    std::vector<std::string> lines = readLines(folder.path + "/logs/Release.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[INFO][Debug]Loaded log file"), std::string::npos) << lines[0];
    // Leaves the temporary folder, so that code run later in this process does not resolve
    // relative paths against it.
    ASSERT_EQ(chdir("/"), 0);
}

TEST(DebugTest, OpenLogFileFailsWhenTheFolderCannotBeMade)
{
    TempFolder folder;
    // A regular file cannot have children, so making the folder fails whatever rights the user
    // running the test has.
    std::ofstream(folder.path + "/occupied") << "a file where the folder would go";
    Debug::logDirectory = folder.path + "/occupied/logs/";

    EXPECT_FALSE(Debug::openLogFile());
    EXPECT_FALSE(Debug::logFileIsOpen());
    // Lines written without a log go nowhere and do no harm.
    Debug::log<Game>("Lost", LogLevel::Info);
    EXPECT_FALSE(fs::exists(folder.path + "/occupied/logs"));
}

// Nothing waits in a buffer: what a crash or a kill cuts off is only what
// was never logged.
TEST(DebugTest, EveryLineIsInTheFileAsSoonAsItIsLogged)
{
    TempFolder folder;
    Debug::logDirectory = folder.path + "/";
    ASSERT_TRUE(Debug::openLogFile());
    Debug::log<Game>("First", LogLevel::Info);
    // Counts the opening line and the first message while the log is still open; closing it first
    // would flush a buffer and hide the difference.
    EXPECT_EQ(readLines(folder.file("Release.log")).size(), 2u);
    Debug::log<Game>("Second", LogLevel::Error);
    std::vector<std::string> lines = readLines(folder.file("Release.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("[ERROR][Game]Second"), std::string::npos) << lines[2];
    Debug::closeLogFile();
}

// Anyone who can write logs/ could plant a link or a FIFO there: the game
// neither writes through the one nor waits on the other, and says why.
TEST(DebugTest, OpenLogFileRefusesALinkOrAFifoInPlaceOfTheLog)
{
    TempFolder folder;
    folder.write("precious.txt", "kept\n");
    fs::create_directory(folder.file("linked"));
    fs::create_symlink(folder.file("precious.txt"), folder.file("linked/Release.log"));
    fs::create_directory(folder.file("fifo"));
    // A plain open of a FIFO for writing blocks until a reader comes, and none ever does here, so
    // a wait would hang the test.
    ASSERT_EQ(mkfifo(folder.file("fifo/Release.log").c_str(), 0644), 0);

    Debug::logDirectory = folder.file("linked") + "/";
    EXPECT_FALSE(Debug::openLogFile());
    EXPECT_NE(Debug::logProblem.find("linked/Release.log"), std::string::npos) << Debug::logProblem;
    // Both emptying the target and adding the opening line to it would change this text, so one
    // comparison covers the two.
    EXPECT_EQ(folder.read("precious.txt"), "kept\n");
    EXPECT_TRUE(fs::is_symlink(folder.file("linked/Release.log")));

    Debug::logDirectory = folder.file("fifo") + "/";
    EXPECT_FALSE(Debug::openLogFile());
    EXPECT_NE(Debug::logProblem.find("fifo/Release.log"), std::string::npos) << Debug::logProblem;
    EXPECT_FALSE(Debug::logFileIsOpen());
}

// The lock of another process (another copy of the game) on the log keeps
// this one out and leaves the log as it is; once it lets go, the log opens.
TEST(DebugTest, OpenLogFileKeepsOutWhileAnotherHolderLocksTheLog)
{
    TempFolder folder;
    folder.write("Release.log", "[10:00:00][INFO][Debug]Loaded log file\n");
    // A flock lock belongs to the open file description, not to the process. This separate open
    // therefore conflicts with Debug's just as one from another process would.
    const int otherCopy = open(folder.file("Release.log").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(otherCopy, 0);
    ASSERT_EQ(flock(otherCopy, LOCK_EX | LOCK_NB), 0);

    Debug::logDirectory = folder.path + "/";
    EXPECT_FALSE(Debug::openLogFile());
    EXPECT_NE(Debug::logProblem.find("already running"), std::string::npos) << Debug::logProblem;
    // The old line is still there, so the lock has to be won before the file is emptied;
    // truncating while opening would already have lost it.
    EXPECT_EQ(folder.read("Release.log"), "[10:00:00][INFO][Debug]Loaded log file\n");

    // This is the sole descriptor of that open file, so closing it also releases the lock.
    close(otherCopy);
    // Set again, so the second attempt does not depend on what a refused open leaves in it.
    Debug::logDirectory = folder.path + "/";
    ASSERT_TRUE(Debug::openLogFile());
    // Now this process holds it.
    const int thirdCopy = open(folder.file("Release.log").c_str(), O_RDWR | O_CLOEXEC);
    // LOCK_NB makes the call fail at once; without it the test would wait for a lock that its own
    // process holds.
    EXPECT_NE(flock(thirdCopy, LOCK_EX | LOCK_NB), 0);
    Debug::closeLogFile();
    EXPECT_EQ(flock(thirdCopy, LOCK_EX | LOCK_NB), 0);
    close(thirdCopy);
    // The opening emptied the file and wrote its own first line; had it appended, there would be
    // two.
    EXPECT_EQ(readLines(folder.file("Release.log")).size(), 1u);
}
