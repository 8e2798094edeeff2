/*
 * Pins down how SettingsFile parses, holds and rewrites a text file of keys and values.
 * Parameterised tests cover single lines and typed reads; most later ones put a file into a
 * TempFolder, read it, change values through the setters, save and compare the bytes on disk. The
 * destructor saves when modified is set, so tests that call write() themselves clear the flag
 * first, which keeps a second save from running at the end of the scope. Failures are checked
 * through the return value, the line on standard error and the problem text.
 */
#include "input/SettingsFile.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// One line of a settings file and what parseLine() must split it into. Key and value are both
// empty for a comment, a blank line or a line that has no key.
struct LineCase
{
    std::string line;
    std::string key;
    std::string value;
};

// Readable names for the cases in the test list, control characters spelled out.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text)
    {
        // Quotes and backslashes pass through unescaped, since the result is only meant to be read
        // by people.
        switch (c)
        {
        case '\t':
            result += "\\t";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\v':
            result += "\\v";
            break;
        case '\f':
            result += "\\f";
            break;
        default:
            result += c;
        }
    }
    return result + "\"";
}

// GoogleTest prints a parameter through this operator and would otherwise show the bytes of the
// struct. It has to stay in the namespace of LineCase, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const LineCase& c)
{
    return out << quoted(c.line);
}

class ParseLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ParseLineTest, SplitsKeyAndValue)
{
    const LineCase& c = GetParam();
    std::pair<std::string, std::string> entry = SettingsFile::parseLine(c.line);
    EXPECT_EQ(entry.first, c.key) << "line \"" << c.line << "\"";
    EXPECT_EQ(entry.second, c.value) << "line \"" << c.line << "\"";
}

// The separator is a whole run of blanks and equals signs, so "width==720" still gives 720. The
// run ends at the first other character: in "name = a = b" the second "=" belongs to the value.
// Blanks and a carriage return are trimmed at the end of a value, but a carriage return in its
// middle stays. A "#" starts a comment only as the first character that is not blank, so "red #
// blue" is kept whole.
INSTANTIATE_TEST_SUITE_P(Lines, ParseLineTest,
                         ::testing::Values(LineCase{"width=720", "width", "720"},
                                           LineCase{"width = 720", "width", "720"},
                                           LineCase{"width 720", "width", "720"},
                                           LineCase{"  width==720", "width", "720"},
                                           LineCase{"\tkey \t= =\v=\f value", "key", "value"},
                                           LineCase{"player1.dash = LShift", "player1.dash", "LShift"},
                                           LineCase{"volume = 75 ", "volume", "75"},
                                           LineCase{"volume = 75 \t\r", "volume", "75"},
                                           LineCase{"name = a = b", "name", "a = b"},
                                           LineCase{"name = red # blue", "name", "red # blue"},
                                           LineCase{"  # note", "", ""},
                                           LineCase{"\t#note = 3", "", ""},
                                           LineCase{"lonely", "lonely", ""},
                                           LineCase{"lonely = \r", "lonely", ""},
                                           LineCase{"key = value\r", "key", "value"},
                                           LineCase{"key = a \r b\r", "key", "a \r b"},
                                           LineCase{"", "", ""},
                                           LineCase{"# width = 720", "", ""},
                                           LineCase{"#", "", ""},
                                           LineCase{"   \t ", "", ""},
                                           LineCase{"= 720", "", ""}));

struct UnsignedCase
{
    std::string value;
    unsigned expected;
};

std::ostream& operator<<(std::ostream& out, const UnsignedCase& c)
{
    return out << quoted(c.value);
}

class GetUnsignedTest : public ::testing::TestWithParam<UnsignedCase>
{
};

TEST_P(GetUnsignedTest, ReadsLeadingDigits)
{
    SettingsFile file;
    file.entries["number"] = GetParam().value;
    // None of the cases expects 12345, so a getter that left the output alone would fail. A key
    // that is present overwrites the output even when its value holds no number.
    unsigned number = 12345;
    file.getUnsigned("number", number);
    EXPECT_EQ(number, GetParam().expected) << "value \"" << GetParam().value << "\"";
}

// Leading blanks and a plus sign are skipped and reading stops at the first character that is no
// digit: "60abc" gives 60 and "abc" gives 0. A negative number becomes 0 and does not wrap around,
// and one that is too large is held at 4294967295, the highest 32-bit unsigned value.
INSTANTIATE_TEST_SUITE_P(Values, GetUnsignedTest,
                         ::testing::Values(UnsignedCase{"60", 60}, UnsignedCase{"75 ", 75},
                                           UnsignedCase{"60abc", 60}, UnsignedCase{"  \t42", 42},
                                           UnsignedCase{"+7", 7}, UnsignedCase{"abc", 0}, UnsignedCase{"", 0},
                                           UnsignedCase{"-5", 0}, UnsignedCase{"4294967295", 4294967295u},
                                           UnsignedCase{"99999999999", 4294967295u}));

struct BoolCase
{
    std::string value;
    bool expected;
};

std::ostream& operator<<(std::ostream& out, const BoolCase& c)
{
    return out << quoted(c.value);
}

class GetBoolTest : public ::testing::TestWithParam<BoolCase>
{
};

TEST_P(GetBoolTest, OnlyExactTrueIsTrue)
{
    SettingsFile file;
    file.entries["flag"] = GetParam().value;
    // Starts as the opposite of the expected result, so the test fails if getBool() does not write
    // to it.
    bool flag = !GetParam().expected;
    file.getBool("flag", flag);
    EXPECT_EQ(flag, GetParam().expected) << "value \"" << GetParam().value << "\"";
}

// The comparison is exact in case and length. "TRUE " counts as false here because the entry is
// set directly; in a file, parseLine() has already trimmed the blank at the end.
INSTANTIATE_TEST_SUITE_P(Values, GetBoolTest,
                         ::testing::Values(BoolCase{"TRUE", true}, BoolCase{"FALSE", false},
                                           BoolCase{"true", false}, BoolCase{"True", false},
                                           BoolCase{"1", false}, BoolCase{"TRUE ", false},
                                           BoolCase{"", false}));

// A missing key differs from an unusable value: "abc" turns a number into 0, but a key that is
// absent leaves the variable as it was. Callers can therefore fill in their defaults first and
// call the getters afterwards.
TEST(SettingsFileTest, AbsentKeysLeaveOutputsUnchanged)
{
    SettingsFile file;
    file.entries["other"] = "1";
    std::string text = "kept";
    bool flag = true;
    unsigned number = 7;
    file.getString("missing", text);
    file.getBool("missing", flag);
    file.getUnsigned("missing", number);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 7u);
}

TEST(SettingsFileTest, SettersMarkModified)
{
    SettingsFile file;
    file.setUnsigned("fps", 30);
    EXPECT_TRUE(file.modified);
    // Cleared so that the next check shows setBool() marking the change by itself, not what
    // setUnsigned() left behind.
    file.modified = false;
    file.setBool("fullscreen", true);
    EXPECT_TRUE(file.modified);
    file.setBool("windowed", false);
    // Values are held as text in the form the getters take back, so a bool must be stored as
    // exactly TRUE or FALSE.
    EXPECT_EQ(file.entries["fps"], "30");
    EXPECT_EQ(file.entries["fullscreen"], "TRUE");
    EXPECT_EQ(file.entries["windowed"], "FALSE");
}

TEST(SettingsFileTest, ReadAddsEntriesAndLaterLinesWin)
{
    TempFolder folder;
    folder.write("settings.txt", "# comment\nvolume = 10\n\nvolume = 20\n  # note\nlast=no newline");
    SettingsFile file;
    file.entries["earlier"] = "stays";
    // Set beforehand so that the check below sees read() clear it: after a successful read there
    // is nothing to save.
    file.modified = true;
    file.path = folder.file("settings.txt");

    ASSERT_TRUE(file.read());
    EXPECT_FALSE(file.modified);
    // The entry from before the read survives because read() adds to the map and does not empty it
    // first. The second volume line replaces the first, and the last line counts although it has
    // no line end.
    std::map<std::string, std::string> expected = {{"earlier", "stays"}, {"last", "no newline"}, {"volume", "20"}};
    EXPECT_EQ(file.entries, expected);
}

TEST(SettingsFileTest, MissingFileFailsToReadAndSaysSo)
{
    // Declared before the SettingsFile so that it outlives it: modified is still true when the
    // test ends, and the destructor then saves to a path inside this folder.
    TempFolder folder;
    SettingsFile file;
    file.path = folder.file("absent.txt");
    file.entries["kept"] = "1";
    file.modified = true;

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.read());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for reading!\n");
    // A failed read changes neither the entries nor the flag, so changes that are not yet saved
    // are not lost.
    EXPECT_EQ(file.entries.size(), 1u);
    EXPECT_TRUE(file.modified);
}

TEST(SettingsFileTest, FolderInPlaceOfTheFileFailsToReadAndSaysSo)
{
    TempFolder folder;
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open is not enough to accept the path.
    std::filesystem::create_directory(folder.file("settings.txt"));
    SettingsFile file;
    file.path = folder.file("settings.txt");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.read());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for reading!\n");
    EXPECT_TRUE(file.entries.empty());
}

// Each would hang or flood the reader if it were simply opened and read.
TEST(SettingsFileTest, OnlyARegularFileIsReadAndTheReasonIsKept)
{
    // One kind of thing found at the settings path: make puts it there, and reason is the text
    // expected after the path in problem.
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string reason;
    };
    // A folder and a missing path carry the system's own error text, while a FIFO or a device is
    // named by its kind. A link is judged by what it points to, so the one to /dev/zero is refused
    // as a device.
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, std::strerror(EISDIR)},
        {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "not a regular file but a FIFO"},
        {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file but a device"},
        {"missing", [](const std::string&) {}, std::strerror(ENOENT)},
    };
    for (const Case& c : cases)
    {
        TempFolder folder;
        SettingsFile file;
        file.path = folder.file("settings.txt");
        c.make(file.path);

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(file.read()) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error: Unable to open settings file \"" + file.path + "\" for reading!\n")
            << c.name;
        // Standard error shows the same line whatever the cause; only problem tells the cases
        // apart, as the path, a colon and the reason.
        EXPECT_EQ(file.problem, file.path + ": " + c.reason) << c.name;
    }
}

TEST(SettingsFileTest, WindowsLineEndsAndAByteOrderMarkSurviveARewrite)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::string rewritten;
    };
    // A changed line is written as "key = value" with its old line end, so "width=720\r\n" becomes
    // "width = 900\r\n". In the CRLF case the last line has no end at all; it must be given one
    // before fps is added, or both would run together on one line.
    const Case cases[] = {
        {"CRLF", "# Window\r\nwidth=720\r\n\r\nfullscreen = TRUE\r\nlast = 1",
         "# Window\r\nwidth = 900\r\n\r\nfullscreen = TRUE\r\nlast = 1\r\nfps = 30\r\n"},
        {"byte order mark", "\xEF\xBB\xBF# Window\nwidth = 720\nfullscreen = TRUE\n",
         "\xEF\xBB\xBF# Window\nwidth = 900\nfullscreen = TRUE\nfps = 30\n"},
        {"byte order mark on a key", "\xEF\xBB\xBFwidth = 720\r\nfullscreen = TRUE\r\n",
         "\xEF\xBB\xBFwidth = 900\r\nfullscreen = TRUE\r\nfps = 30\r\n"},
        // Each line keeps its own end; added lines take the first line's.
        {"mixed", "width = 720\nfullscreen = TRUE\r\n# kept\r\n",
         "width = 900\nfullscreen = TRUE\r\n# kept\r\nfps = 30\n"},
    };
    for (const Case& c : cases)
    {
        TempFolder folder;
        folder.write("settings.txt", c.content);
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read()) << c.name;
        // Where the byte order mark stands right before the key, this holds only if the mark is
        // kept out of it; otherwise the entry would have a different name.
        EXPECT_EQ(file.entries["width"], "720") << c.name;
        bool fullscreen = false;
        // getBool() accepts nothing but exact TRUE, so with CRLF line ends this also shows that no
        // carriage return stayed in the value.
        file.getBool("fullscreen", fullscreen);
        EXPECT_TRUE(fullscreen) << c.name;

        file.setUnsigned("width", 900);
        // No line of the file holds fps, so this shows which line end an added line gets.
        file.setUnsigned("fps", 30);
        file.modified = false;
        ASSERT_TRUE(file.write()) << c.name;
        EXPECT_EQ(folder.read("settings.txt"), c.rewritten) << c.name;
    }
}

TEST(SettingsFileTest, OnlyValuesChangedDuringTheRunGainALine)
{
    TempFolder folder;
    folder.write("settings.txt", "width = 720\n");
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());

    unsigned fps = 60;
    bool fullscreen = false;
    std::string name = "W";
    unsigned volume = 1;
    // None of these keys is in the file, so the variables keep their defaults. The setters below
    // are measured against those defaults: setting fps to 60 again is no change, while volume
    // going from 1 to 80 is one.
    file.getUnsigned("fps", fps);
    file.getBool("fullscreen", fullscreen);
    file.getString("player1.up", name);
    file.getUnsigned("volume", volume);
    // Put back as they were read: no line appears for them.
    file.setUnsigned("fps", 60);
    file.setBool("fullscreen", false);
    file.setString("player1.up", "W");
    // Changed: appended in the order they were set.
    file.setString("player1.dash", "Space");
    file.setUnsigned("volume", 80);
    file.modified = false;
    ASSERT_TRUE(file.write());
    // The keys that were only read, or set back to their defaults, stay out of the file.
    // player1.dash was never read before it was set, and it gets a line as well.
    EXPECT_EQ(folder.read("settings.txt"), "width = 720\nplayer1.dash = Space\nvolume = 80\n");
}

// A fixed temporary name would let anyone who can write the folder plant a
// link there and have the save overwrite its target.
TEST(SettingsFileTest, LinkAtTheOldTemporaryNameIsLeftAlone)
{
    TempFolder folder;
    folder.write("settings.txt", "volume = 10\n");
    folder.write("victim.txt", "precious\n");
    std::filesystem::create_symlink(folder.file("victim.txt"), folder.file("settings.txt.tmp"));
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("volume", 20);
    file.modified = false;

    ASSERT_TRUE(file.write());
    EXPECT_EQ(folder.read("settings.txt"), "volume = 20\n");
    // The save must leave a regular file here. Renaming the planted link into place would have
    // made settings.txt a link to victim.txt.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("settings.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("settings.txt.tmp")));
    EXPECT_EQ(folder.read("victim.txt"), "precious\n");
    // Three entries are the settings file, the victim and the planted link, so the save left no
    // temporary of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
              3);
}

TEST(SettingsFileTest, RewriteKeepsLayoutAndForeignKeys)
{
    TempFolder folder;
    // Mixes what a rewrite must tell apart: comments, blank lines, keys with and without "=", a
    // key nobody sets, a key without a value and a key that appears twice.
    folder.write("settings.txt", "# Window\n"
                                 "width=720\n"
                                 "\n"
                                 "  # note\n"
                                 "height   1080\n"
                                 "foreign.key = kept as is  \n"
                                 "lonely\n"
                                 "   \n"
                                 "volume = 10\n"
                                 "volume = 20\n");
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("height", 900);
    file.setUnsigned("volume", 40);
    // No line holds fps: a value set during the run is added at the end.
    file.setUnsigned("fps", 30);

    file.modified = false;
    ASSERT_TRUE(file.write());
    // Lines with a key and a value come out as "key = value" even when unchanged, which also drops
    // the blanks after foreign.key's value. Comments, blank lines and the lonely key are copied as
    // they are. Both volume lines get 40, so the value is the same whichever of them a reader
    // takes.
    EXPECT_EQ(folder.read("settings.txt"), "# Window\n"
                                           "width = 720\n"
                                           "\n"
                                           "  # note\n"
                                           "height = 900\n"
                                           "foreign.key = kept as is\n"
                                           "lonely\n"
                                           "   \n"
                                           "volume = 40\n"
                                           "volume = 40\n"
                                           "fps = 30\n");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFileTest, FileDeletedWhileRunningIsWrittenWholeAndSorted)
{
    TempFolder folder;
    folder.write("settings.txt", "# gone with the file\nwidth = 720\nfps=60\n\nplayer1.up = W\n");
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    // Takes away the layout that a rewrite would follow, so write() has only the entries to go by.
    std::filesystem::remove(file.path);
    file.setBool("fullscreen", true);
    file.modified = false;

    ASSERT_TRUE(file.write());
    // With no file to follow, every entry is written, not just the changed one, and the order is
    // that of the map's keys. The comment and the blank line are lost, since entries does not hold
    // them.
    EXPECT_EQ(folder.read("settings.txt"), "fps = 60\nfullscreen = TRUE\nplayer1.up = W\nwidth = 720\n");
}

TEST(SettingsFileTest, DestructorWritesOnlyUnsavedChanges)
{
    TempFolder folder;
    folder.write("settings.txt", "volume = 10\n");
    {
        // The inner scope ends the object's life, so the destructor's save has happened before the
        // file is read back.
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.setUnsigned("volume", 30);
    }
    EXPECT_EQ(folder.read("settings.txt"), "volume = 30\n");

    // Written without blanks around the "=", so that any rewrite would show, even one that kept
    // the value at 10.
    folder.write("settings.txt", "volume=10\n");
    {
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        // Assigning to entries directly does not set modified as a setter does, so the destructor
        // leaves the file alone although the value differs.
        file.entries["volume"] = "99";
    }
    EXPECT_EQ(folder.read("settings.txt"), "volume=10\n");
}

TEST(SettingsFileTest, FailedWriteKeepsOldFileWhole)
{
    TempFolder folder;
    // Longer than the limit below, unlike the error line on standard error.
    const std::string original = "# " + std::string(300, 'x') + "\nvolume = 10\n";
    folder.write("settings.txt", original);
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("volume", 99);
    file.modified = false;

    // A file size limit smaller than the new file stops even root, as a full
    // quota does. The game ignores SIGXFSZ, so the write just fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    // Kept for restoring later, because the limit applies to the whole process and not just to
    // this file.
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // The new file would be 315 bytes, as long as the old one because 99 takes the same room as
    // 10, so the write is cut off at 200. Only the soft limit is lowered; a process may raise that
    // again up to its hard limit.
    tiny.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &tiny);
    ::testing::internal::CaptureStderr();
    // The result is stored and checked later, so that no failure report has to be written while
    // the limit is in force.
    bool written = file.write();
    std::string errorOutput = ::testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(errorOutput, "Error: Unable to open settings file \"" + file.path + "\" for writing!\n");
    EXPECT_EQ(folder.read("settings.txt"), original);
    // The half-written temporary file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
              1);
    // With the signal ignored, a write past the limit fails with EFBIG, and that cause has to
    // reach problem.
    EXPECT_NE(file.problem.find(std::strerror(EFBIG)), std::string::npos) << file.problem;
}

TEST(SettingsFileTest, ReadOnlyFolderOrFileKeepsOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    // Each pass starts with a fresh folder and locks just one of the two, so that each must be
    // enough to stop the save.
    for (bool lockFolder : {true, false})
    {
        TempFolder folder;
        const std::string original = "volume = 10\n";
        folder.write("settings.txt", original);
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.setUnsigned("volume", 99);
        // Done after the read, so that only the save meets the lock. Mode 0555 keeps new files out
        // of the folder. Mode 0444 on the file would not stop a rename over it, because that
        // depends on the folder's permissions, so write() has to respect the file's own mode
        // itself.
        chmod((lockFolder ? folder.path : file.path).c_str(), lockFolder ? 0555 : 0444);
        file.modified = false;

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(file.write());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("\" for writing!"), std::string::npos);
        EXPECT_EQ(folder.read("settings.txt"), original);
    }
}

TEST(SettingsFileTest, WriteThroughLinkReplacesTheLinkedFileInItsOwnFolderWithItsModeAndOwner)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.file("game"));
    std::filesystem::create_directories(folder.file("dotfiles"));
    folder.write("dotfiles/ostrel.txt", "volume = 10\n");
    const std::string target = folder.file("dotfiles/ostrel.txt");
    // A new file usually gets 0644 and not 0640, so finding 0640 after the save shows that the
    // mode was carried over.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // Root may give the file away, as the original's owner had it.
    const bool root = geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    // The target is relative and counts from the folder that holds the link, not from the working
    // directory, so write() must resolve it that way.
    std::filesystem::create_symlink("../dotfiles/ostrel.txt", folder.file("game/settings.txt"));
    SettingsFile file;
    file.path = folder.file("game/settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("volume", 20);
    file.modified = false;

    ASSERT_TRUE(file.write());
    // Renaming the new file over the link would turn it into a regular file and leave the one in
    // dotfiles at its old value.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("game/settings.txt")));
    EXPECT_EQ(folder.read("dotfiles/ostrel.txt"), "volume = 20\n");
    struct stat status{};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    // st_mode also holds the file type; the mask 07777 leaves the permission bits together with
    // setuid, setgid and sticky.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root)
    {
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
    }
    // Nothing was left behind in either folder.
    auto entries = [](const std::string& path) {
        return std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator());
    };
    // One entry each: the link in game and the linked file in dotfiles.
    EXPECT_EQ(entries(folder.file("game")), 1);
    EXPECT_EQ(entries(folder.file("dotfiles")), 1);
}

TEST(SettingsFileTest, AFileAboveOneMebibyteIsRefusedByItsSize)
{
    TempFolder folder;
    folder.write("settings.txt", "volume = 10\n");
    // Growing a file this way fills it with zero bytes, here to 1048577, a single byte above the
    // limit.
    std::filesystem::resize_file(folder.file("settings.txt"), SettingsFile::sizeLimit + 1);
    SettingsFile file;
    file.path = folder.file("settings.txt");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.read());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for reading!\n");
    EXPECT_EQ(file.problem, file.path + ": 1048577 bytes, more than the 1048576 bytes allowed");
    // The volume line at the start is intact, but nothing of a refused file may reach the entries.
    EXPECT_TRUE(file.entries.empty());

    // Right at the limit it is read.
    std::filesystem::resize_file(file.path, SettingsFile::sizeLimit);
    // The limit itself is allowed, so the check must refuse only sizes above it. The zero bytes
    // that follow the first line must not disturb the volume entry.
    EXPECT_TRUE(file.read());
    EXPECT_EQ(file.entries.at("volume"), "10");
}

TEST(SettingsFileTest, AFileThatCannotBeReadWholeOrWouldGrowTooLargeIsNotRewritten)
{
    // What happens to the file between a successful read and the save, and the problem that
    // write() must then report.
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> change;
        std::string problem;
    };
    // Lines that grow by half when the writer puts blanks around the "=".
    std::string compact;
    // Each line takes 4 bytes, so 262144 of them fill the limit of 1048576 exactly and the file
    // may still be read. Rewritten as "a = 1" a line takes 6 bytes, 1572864 in all, and the added
    // "volume = 20" with its line end takes 12 more: the 1572876 in the message below.
    while (compact.size() + 4 <= SettingsFile::sizeLimit)
        compact += "a=1\n";
    const Case cases[] = {
        {"GrownAboveTheLimit",
         [](const std::string& path) { std::filesystem::resize_file(path, SettingsFile::sizeLimit + 5); },
         "1048581 bytes, more than the 1048576 bytes allowed"},
        {"ReplacedByAFifo",
         [](const std::string& path) {
             // mkfifo() fails on a path that exists, so the old file has to go first.
             std::filesystem::remove(path);
             // A failing ASSERT returns only from this lambda, which has to return void for that;
             // the test itself would go on.
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         },
         "not a regular file but a FIFO"},
        {"RewriteAboveTheLimit",
         [&compact](const std::string& path) {
             // The stream is a temporary that closes at the end of the statement, so the whole
             // content is in the file before write() looks at it.
             std::ofstream(path, std::ios::binary) << compact;
         },
         "the new file would be 1572876 bytes, more than the 1048576 bytes allowed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("settings.txt", "volume = 10\n");
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.setUnsigned("volume", 20);
        file.modified = false;
        // Comes after the read, which had to succeed: write() looks at the file again and cannot
        // rely on what read() found.
        c.change(file.path);
        struct stat before{};
        ASSERT_EQ(lstat(file.path.c_str(), &before), 0);

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(file.write());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error: Unable to open settings file \"" + file.path + "\" for writing!\n");
        EXPECT_EQ(file.problem, file.path + ": " + c.problem);
        // The same file, untouched, and nothing beside it.
        struct stat after{};
        ASSERT_EQ(lstat(file.path.c_str(), &after), 0);
        // A save that renames a new file into place would change the inode number. The same number
        // and size show that the file was neither replaced nor cut short.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
                  1);
    }
}

} // namespace

// A save killed before its rename leaves its temporary beside the file; the
// next start removes it, and nothing else.
TEST(SettingsFileTest, RemovesOnlyTheTemporariesOfCutShortSaves)
{
    TempFolder folder;
    folder.write("settings.txt", "width = 720\n");
    // A temporary is the file's name, a dot and six characters that mix letters with digits. Six
    // letters or digits alone are not enough: backup, BEFORE, Backup and 202501 fit that and must
    // stay. The other names have the wrong length, a hyphen, no dot before the ending, or belong
    // to another file.
    const std::vector<std::string> temporaries = {"settings.txt.Ab12Cd", "settings.txt.q7ZxK2", "settings.txt.ZZZZZ9"};
    // Names a person gives a copy, names of other lengths or of other files.
    const std::vector<std::string> others = {"settings.txt.backup", "settings.txt.BEFORE", "settings.txt.Backup",
                                             "settings.txt.202501", "settings.txt.tmp",    "settings.txt.Ab12Cde",
                                             "settings.txt.Ab-2Cd", "settings.txtxAb12Cd", "other.txt.Ab12Cd"};
    for (const std::string& name : temporaries)
        folder.write(name, "width = 7");
    for (const std::string& name : others)
        folder.write(name, "kept");
    // A link under a temporary's name and a folder are nobody's temporaries.
    folder.write("target.txt", "kept");
    // Lnk4Ed and Dir5Fg fit the pattern of a temporary's name, so only the kind of entry can save
    // these two from removal.
    std::filesystem::create_symlink(folder.file("target.txt"), folder.file("settings.txt.Lnk4Ed"));
    std::filesystem::create_directory(folder.file("settings.txt.Dir5Fg"));

    SettingsFile file;
    file.path = folder.file("settings.txt");
    // Needs only the path; the settings file is not read first.
    std::vector<std::string> removed = file.removeStaleTemporaries();

    // Folder listings come in no fixed order, so both lists are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected;
    // The returned paths lie in the resolved folder, so the expected ones are built from its
    // canonical path. Otherwise the lists would differ wherever the temporary folder is itself
    // reached through a link.
    const std::string canonicalFolder = std::filesystem::canonical(folder.path).string();
    for (const std::string& name : temporaries)
        expected.push_back(canonicalFolder + "/" + name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const std::string& name : temporaries)
        EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
    for (const std::string& name : others)
        EXPECT_EQ(folder.read(name), "kept") << name;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("settings.txt.Lnk4Ed")));
    EXPECT_EQ(folder.read("target.txt"), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("settings.txt.Dir5Fg")));
    // The settings file shares the start of its name with the temporaries and must come through
    // unchanged.
    EXPECT_EQ(folder.read("settings.txt"), "width = 720\n");
}

// Through a link the save writes beside the linked file, so that is where
// its temporaries are.
TEST(SettingsFileTest, RemovesTheTemporariesBesideTheLinkedFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    folder.write("real/settings.txt", "width = 720\n");
    folder.write("real/settings.txt.Ab12Cd", "width");
    // The only temporary lies in real, so a search beside this link would find nothing to remove.
    std::filesystem::create_symlink(folder.file("real/settings.txt"), folder.file("settings.txt"));

    SettingsFile file;
    file.path = folder.file("settings.txt");
    EXPECT_EQ(file.removeStaleTemporaries().size(), 1u);
    // The count alone would not show that the file is really gone from the linked folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("real/settings.txt.Ab12Cd")));
}
