#include "input/SettingsFile.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace
{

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

INSTANTIATE_TEST_SUITE_P(Lines, ParseLineTest,
                         ::testing::Values(LineCase{"width=720", "width", "720"},
                                           LineCase{"width = 720", "width", "720"},
                                           LineCase{"width 720", "width", "720"},
                                           LineCase{"  width==720", "width", "720"},
                                           LineCase{"\tkey \t= =\v=\f value", "key", "value"},
                                           LineCase{"player1.dash = LShift", "player1.dash", "LShift"},
                                           LineCase{"volume = 75 ", "volume", "75 "},
                                           LineCase{"name = a = b", "name", "a = b"},
                                           LineCase{"name = red # blue", "name", "red # blue"},
                                           LineCase{"  # note", "#", "note"},
                                           LineCase{"lonely", "lonely", ""},
                                           LineCase{"lonely = \r", "lonely", ""},
                                           LineCase{"key = value\r", "key", "value\r"},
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
    unsigned number = 12345;
    file.getUnsigned("number", number);
    EXPECT_EQ(number, GetParam().expected) << "value \"" << GetParam().value << "\"";
}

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
    bool flag = !GetParam().expected;
    file.getBool("flag", flag);
    EXPECT_EQ(flag, GetParam().expected) << "value \"" << GetParam().value << "\"";
}

INSTANTIATE_TEST_SUITE_P(Values, GetBoolTest,
                         ::testing::Values(BoolCase{"TRUE", true}, BoolCase{"FALSE", false},
                                           BoolCase{"true", false}, BoolCase{"True", false},
                                           BoolCase{"1", false}, BoolCase{"TRUE ", false},
                                           BoolCase{"", false}));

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
    file.modified = false;
    file.setBool("fullscreen", true);
    EXPECT_TRUE(file.modified);
    file.setBool("windowed", false);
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
    file.modified = true;
    file.path = folder.file("settings.txt");

    ASSERT_TRUE(file.read());
    EXPECT_FALSE(file.modified);
    std::map<std::string, std::string> expected = {
        {"#", "note"}, {"earlier", "stays"}, {"last", "no newline"}, {"volume", "20"}};
    EXPECT_EQ(file.entries, expected);
}

TEST(SettingsFileTest, MissingFileFailsToReadAndSaysSo)
{
    TempFolder folder;
    SettingsFile file;
    file.path = folder.file("absent.txt");
    file.entries["kept"] = "1";
    file.modified = true;

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.read());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for reading!\n");
    EXPECT_EQ(file.entries.size(), 1u);
    EXPECT_TRUE(file.modified);
}

TEST(SettingsFileTest, FolderInPlaceOfTheFileFailsToReadAndSaysSo)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.file("settings.txt"));
    SettingsFile file;
    file.path = folder.file("settings.txt");

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.read());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for reading!\n");
    EXPECT_TRUE(file.entries.empty());
}

TEST(SettingsFileTest, RewriteKeepsLayoutAndForeignKeys)
{
    TempFolder folder;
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
    // No line holds fps, so it is never added.
    file.setUnsigned("fps", 30);

    file.modified = false;
    ASSERT_TRUE(file.write());
    EXPECT_EQ(folder.read("settings.txt"), "# Window\n"
                                           "width = 720\n"
                                           "\n"
                                           "# = note\n"
                                           "height = 900\n"
                                           "foreign.key = kept as is  \n"
                                           "lonely\n"
                                           "   \n"
                                           "volume = 40\n"
                                           "volume = 40\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("settings.txt.tmp")));
}

TEST(SettingsFileTest, FileDeletedWhileRunningIsWrittenWholeAndSorted)
{
    TempFolder folder;
    folder.write("settings.txt", "# gone with the file\nwidth = 720\nfps=60\n\nplayer1.up = W\n");
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    std::filesystem::remove(file.path);
    file.setBool("fullscreen", true);
    file.modified = false;

    ASSERT_TRUE(file.write());
    EXPECT_EQ(folder.read("settings.txt"), "fps = 60\nfullscreen = TRUE\nplayer1.up = W\nwidth = 720\n");
}

TEST(SettingsFileTest, DestructorWritesOnlyUnsavedChanges)
{
    TempFolder folder;
    folder.write("settings.txt", "volume = 10\n");
    {
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.setUnsigned("volume", 30);
    }
    EXPECT_EQ(folder.read("settings.txt"), "volume = 30\n");

    folder.write("settings.txt", "volume=10\n");
    {
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.entries["volume"] = "99";
    }
    EXPECT_EQ(folder.read("settings.txt"), "volume=10\n");
}

TEST(SettingsFileTest, FailedWriteKeepsOldFileWhole)
{
    TempFolder folder;
    const std::string original = "# mine\nvolume = 10\n";
    folder.write("settings.txt", original);
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("volume", 99);
    // Something in the way of the temporary file, which stops even root.
    std::filesystem::create_directory(folder.file("settings.txt.tmp"));
    file.modified = false;

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.write());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: Unable to open settings file \"" + file.path + "\" for writing!\n");
    EXPECT_EQ(folder.read("settings.txt"), original);
}

TEST(SettingsFileTest, ReadOnlyFolderOrFileKeepsOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    for (bool lockFolder : {true, false})
    {
        TempFolder folder;
        const std::string original = "volume = 10\n";
        folder.write("settings.txt", original);
        SettingsFile file;
        file.path = folder.file("settings.txt");
        ASSERT_TRUE(file.read());
        file.setUnsigned("volume", 99);
        chmod((lockFolder ? folder.path : file.path).c_str(), lockFolder ? 0555 : 0444);
        file.modified = false;

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(file.write());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("\" for writing!"), std::string::npos);
        EXPECT_EQ(folder.read("settings.txt"), original);
    }
}

TEST(SettingsFileTest, WriteThroughLinkReplacesTheLinkedFile)
{
    TempFolder folder;
    folder.write("real.txt", "volume = 10\n");
    std::filesystem::create_symlink(folder.file("real.txt"), folder.file("settings.txt"));
    SettingsFile file;
    file.path = folder.file("settings.txt");
    ASSERT_TRUE(file.read());
    file.setUnsigned("volume", 20);
    file.modified = false;

    ASSERT_TRUE(file.write());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("settings.txt")));
    EXPECT_EQ(folder.read("real.txt"), "volume = 20\n");
}

} // namespace
