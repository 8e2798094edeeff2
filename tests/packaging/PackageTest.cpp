// The Debian package of this build, as the package fixture made and unpacked
// it: its name and control fields, the files it installs, and what lintian,
// desktop-file-validate and appstreamcli say about it.
#include "assets/AssetFiles.hpp"
#include "support/Command.hpp"
#include "support/GameTree.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

const std::string packageDirectory = OSTREL_PACKAGE_TEST_DIR;
// The directories and the id come from the build as macros. Globals in one file are initialized
// from top to bottom, so packageDirectory has to stay above root, and root above installedData.
const std::string root = packageDirectory + "/root";
const std::string stagedAssets = std::string(OSTREL_GAME_DIR) + "/assets";
const std::string installedData = root + "/usr/share/games/ostrel";
const std::string appId = OSTREL_APP_ID;

// A shell command with its error output kept, since the checkers report there too.
CommandResult runShell(const std::string& command)
{
    // The redirection covers a single simple command, so pass one at a time, with its paths in
    // single quotes.
    return runCommand({"sh", "-c", command + " 2>&1"});
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string packagePath()
{
    // dpkg is asked at run time, so the name fits the machine the test runs on. Its answer ends in
    // a newline that would otherwise land in the file name: "amd64\n" has to give "_amd64.deb".
    std::string architecture = trimmed(runCommand({"dpkg", "--print-architecture"}).output);
    return packageDirectory + "/ostrel_" + OSTREL_PACKAGE_VERSION + "_" + architecture + ".deb";
}

std::string controlField(const std::string& field)
{
    // Asked for a single field, dpkg-deb prints the bare value without the field's name, and
    // nothing for an absent field, which comes back as "".
    return trimmed(runCommand({"dpkg-deb", "-f", packagePath(), field}).output);
}

bool isExecutableFile(const std::string& path)
{
    struct stat status{};
    // The mode is read only once stat has succeeded. Every bit of 0755 must be set and more may
    // be: 0775 passes, 0744 does not.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0755) == 0755;
}

} // namespace

TEST(Package, IsNamedAfterItsVersionAndArchitectureAndLintianFindsNoError)
{
    ASSERT_TRUE(fs::is_regular_file(packagePath())) << packagePath();
    CommandResult lintian = runShell("lintian --fail-on error --tag-display-limit 0 '" + packagePath() + "'");
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
}

TEST(Package, DependsOnTheLibrariesTheGameLinksAndOnTheFont)
{
    const std::string depends = controlField("Depends");
    // The names are looked for as substrings, so a suffix or a version constraint after a name
    // does not matter.
    for (const char* dependency :
         {"libsfml-graphics", "libsfml-window", "libsfml-audio", "libsfml-system", "libsdl2-2.0-0", "libopenal1",
          "libenet7",
          "fonts-dejavu-core"})
        EXPECT_NE(depends.find(dependency), std::string::npos) << dependency << " missing from: " << depends;
    EXPECT_EQ(controlField("Section"), "games");
    EXPECT_EQ(controlField("Version"), OSTREL_PACKAGE_VERSION);
}

TEST(InstalledTree, FollowsTheLayoutOfDebiansGames)
{
    // Only /usr is touched.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename(), "usr") << entry.path();

    EXPECT_TRUE(isExecutableFile(root + "/usr/games/ostrel"));
    EXPECT_TRUE(isExecutableFile(root + "/usr/lib/games/ostrel/ostrel"));
    EXPECT_TRUE(isExecutableFile(root + "/usr/games/ostrel-arena"));
    for (const char* file : {"/usr/share/applications/" OSTREL_APP_ID ".desktop",
                             "/usr/share/metainfo/" OSTREL_APP_ID ".metainfo.xml", "/usr/share/man/man6/ostrel.6.gz",
                             "/usr/share/man/man6/ostrel-arena.6.gz",
                             "/usr/share/doc/ostrel/copyright", "/usr/share/doc/ostrel/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(root + file)) << file;
    EXPECT_EQ(readTextFile(installedData + "/settings.txt"), defaultSettingsText());

    // Every staged asset, the same size; the fonts are the font package's,
    // reached by links relative to the installed tree.
    int assets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(stagedAssets))
    {
        const fs::path relative = fs::relative(entry.path(), stagedAssets);
        const fs::path installed = installedData + "/assets/" + relative.string();
        // The first path element decides, so both the Fonts folder itself and whatever lies under
        // it end at the continue below.
        if (*relative.begin() == "Fonts")
        {
            if (entry.is_regular_file())
            {
                // is_symlink looks at the link and not at its target, so the font package need not
                // be unpacked under root.
                ASSERT_TRUE(fs::is_symlink(installed)) << installed;
                EXPECT_TRUE(fs::read_symlink(installed).is_relative()) << installed;
            }
            continue;
        }
        if (!entry.is_regular_file())
            continue;
        ++assets;
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        EXPECT_EQ(fs::file_size(installed), fs::file_size(entry.path())) << installed;
    }
    // Guards against an empty staging folder, with which the loop would pass having compared
    // nothing. Fonts are not in the count.
    EXPECT_GT(assets, 50);
}

TEST(InstalledTree, TheArenaPlaysTheInstalledMap)
{
    const CommandResult played = runShell("'" + root + "/usr/games/ostrel-arena' --map '" + installedData +
                                          "/assets/Maps/topdowntest01.tmx' --games 1 --seats easy,idle --longest 3");
    EXPECT_EQ(played.status, 0) << played.output;
    // Position 0 means the output starts with seat 1. Error output is mixed in, so a message
    // printed ahead of it fails the test.
    EXPECT_EQ(played.output.find("seat 1 easy median_s "), 0u) << played.output;
    EXPECT_NE(played.output.find("\nseat 2 idle median_s "), std::string::npos) << played.output;
}

TEST(InstalledTree, HicolorIconsAreTheGamesIconAtEverySize)
{
    const std::string hicolor = root + "/usr/share/icons/hicolor";
    const auto folders = std::distance(fs::directory_iterator(hicolor), fs::directory_iterator());
    // Together with the loop this makes the match exact: the loop finds a missing size, the count
    // a folder too many.
    EXPECT_EQ(folders, static_cast<long>(std::size(assetFiles::iconSizes)));
    for (int size : assetFiles::iconSizes)
    {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string installed = hicolor + "/" + name + "/apps/ostrel.png";
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        EXPECT_EQ(readTextFile(installed), readTextFile(stagedAssets + "/" + assetFiles::iconFile(size))) << name;
    }
}

TEST(InstalledTree, DesktopEntryAndMetainfoValidate)
{
    const std::string desktopEntry = root + "/usr/share/applications/" + appId + ".desktop";
    const std::string metainfo = root + "/usr/share/metainfo/" + appId + ".metainfo.xml";
    CommandResult desktop = runShell("desktop-file-validate '" + desktopEntry + "'");
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_EQ(desktop.output, "");
    CommandResult appstream = runShell("appstreamcli validate --no-net '" + metainfo + "'");
    EXPECT_EQ(appstream.status, 0) << appstream.output;

    const std::string entry = readTextFile(desktopEntry);
    // A newline at both ends matches the whole line, so "Exec=ostrel-arena" would not do for Exec.
    // Categories is left open at its end, where others may follow Game.
    for (const char* line : {"\nExec=ostrel\n", "\nIcon=ostrel\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const std::string info = readTextFile(metainfo);
    // The quote closing the version keeps a longer one that merely begins with the same digits
    // from matching.
    for (const std::string& part : {"<launchable type=\"desktop-id\">" + appId + ".desktop</launchable>",
                                   std::string("<project_license>"),
                                   "<release version=\"" + std::string(OSTREL_PACKAGE_VERSION) + "\""})
        EXPECT_NE(info.find(part), std::string::npos) << part;
    // The game has no web site: a software centre shown an address that leads
    // nowhere shows a broken screenshot and a dead link.
    EXPECT_EQ(info.find("://"), std::string::npos) << info;
    EXPECT_EQ(controlField("Homepage"), "");
}

// Music and effects are compressed: everything installed takes less than
// 20 MB, where five tracks of uncompressed sound alone took 76.
TEST(Package, InstallsLessThanTwentyMegabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' instrumented executable alone is several times the shipped one";
#endif
    // The field is in KiB. stoul throws when it is missing or not a number, which fails the test.
    const unsigned long installedKibibytes = std::stoul(controlField("Installed-Size"));
    // In whole numbers 20'000'000 / 1024 is 19531, so 19530 KiB passes and 19531 fails.
    EXPECT_LT(installedKibibytes, 20'000'000ul / 1024) << installedKibibytes << " KiB";
}
