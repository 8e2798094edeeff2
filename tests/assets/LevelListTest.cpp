/*
 * Tests how levels are gathered, judged for a number of players and chosen by file name, and how a
 * map is scaled and centred on the screen. Small maps are written to temporary folders,
 * LevelList::find reads them back as a list with the shipped files first, and LevelList::choose
 * picks from that list. Where messages matter, a log capture is created before these calls and its
 * lines are compared word for word. The counting of seats and the placing of maps are checked
 * straight from tables, without files.
 */
#include "assets/LevelList.hpp"

#include "assets/AssetManager.hpp"
#include "support/LogCapture.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

// A map of one tile with the given Player ids and map properties.
std::string mapWithPlayers(const std::vector<int>& ids, const std::string& properties = "")
{
    // The map has no tileset and no layer, so its players are the one thing that can make it
    // unplayable here.
    std::string text = "<map width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">" + properties +
                       "<objectgroup name=\"Objects\">";
    // Repeated ids give repeated objects, and no ids give an empty object group, which is still a
    // valid map.
    for (int id : ids)
        text += "<object name=\"Player\" type=\"Player\" x=\"0\" y=\"0\"><properties>"
                "<property name=\"PlayerID\" type=\"int\" value=\"" +
                std::to_string(id) + "\"/></properties></object>";
    return text + "</objectgroup></map>";
}

// Both folders exist before the constructor body runs, because members are built first. Each
// shipped file gets seats 0 to 3, so the shipped levels can be played by up to four players.
struct LevelFolders
{
    TempFolder maps{"ostrel-maps"};
    TempFolder levels{"ostrel-levels"};

    LevelFolders()
    {
        for (const std::string& file : LevelList::shippedFiles())
            maps.write(file, mapWithPlayers({0, 1, 2, 3}));
    }
    std::vector<Level> find(unsigned players) const
    {
        // The slashes are added here because the folder paths come without one at the end.
        return LevelList::find(maps.path + "/", levels.path + "/", players);
    }
};

} // namespace

TEST(LevelListTest, PlayersProblemCountsTheSeatsTheMapOffersThePlayers)
{
    struct Case
    {
        std::vector<int> ids;
        unsigned players;
        std::string problem;
    };
    // A seat counts when its id lies from 0 to players - 1, once per id. With ids 1 and 2 for two
    // players just id 1 counts, which gives 1 Player. With -1 and 7 for one player neither counts,
    // and that reads "0 Players", unlike the wording for a map without objects.
    const Case cases[] = {
        {{}, 1, "it has no Player object"},
        {{0}, 1, ""},
        {{0}, 2, "it has 1 Player for 2 players"},
        // One seat twice is still one seat; ids past the players sit out.
        {{0, 0}, 2, "it has 1 Player for 2 players"},
        {{0, 1, 2, 3}, 2, ""},
        {{1, 2}, 2, "it has 1 Player for 2 players"},
        {{-1, 7}, 1, "it has 0 Players for 1 player"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelList::playersProblem(c.ids, c.players), c.problem) << c.ids.size() << " ids, " << c.players;
}

TEST(LevelListTest, ShippedLevelsComeFirstThenOwnLevelsByFileNameEachLogged)
{
    // The capture has to start before find, which writes the lines looked for at the end.
    LogCapture log;
    LevelFolders folders;
    // b.tmx is written before a.tmx, so the expected order cannot come from the order of writing.
    folders.levels.write("b.tmx", mapWithPlayers({0, 1}, "<properties><property name=\"name\" value=\"Bee\"/></properties>"));
    folders.levels.write("a.tmx", mapWithPlayers({0}));
    folders.levels.write("notes.txt", "not a level");
    std::filesystem::create_directory(folders.levels.file("folder.tmx"));

    const std::vector<Level> levels = folders.find(2);
    const std::size_t shipped = LevelList::shippedFiles().size();
    // The three extra levels are a.tmx, b.tmx and folder.tmx; notes.txt is left out. The check
    // must stop the test, as the lines below index up to shipped + 2.
    ASSERT_EQ(levels.size(), shipped + 3);
    EXPECT_EQ(levels[0].file, "topdowntest01.tmx");
    EXPECT_TRUE(levels[0].shipped);
    EXPECT_TRUE(levels[0].playable());
    EXPECT_EQ(levels[shipped].file, "a.tmx");
    // Without a name property the file name serves as the level's name. The unplayable level stays
    // in the list with its problem.
    EXPECT_EQ(levels[shipped].name, "a.tmx");
    EXPECT_EQ(levels[shipped].problem, "it has 1 Player for 2 players");
    EXPECT_EQ(levels[shipped + 1].name, "Bee");
    EXPECT_TRUE(levels[shipped + 1].playable());
    // A folder of that name is no map: its reading fails, and it says why.
    EXPECT_FALSE(levels[shipped + 2].playable());
    EXPECT_FALSE(levels[shipped].shipped);

    const auto lines = log.lines();
    const std::string found = "[INFO][AssetManager]Level \"Bee\" from " + folders.levels.path + "/b.tmx";
    EXPECT_NE(std::find(lines.begin(), lines.end(), found), lines.end());
    const std::string refused = "[WARNING][AssetManager]Level \"a.tmx\" from " + folders.levels.path +
                                "/a.tmx cannot be played: it has 1 Player for 2 players";
    EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end());
}

TEST(LevelListTest, AMissingLevelsFolderOffersTheShippedLevelsAlone)
{
    LevelFolders folders;
    // The folder "none" is not created, and the search must go on without it.
    const auto levels = LevelList::find(folders.maps.path + "/", folders.levels.path + "/none/", 1);
    EXPECT_EQ(levels.size(), LevelList::shippedFiles().size());
}

TEST(LevelListTest, ChooseTakesTheNamedPlayableLevelElseTheFirstShippedWithAWarning)
{
    LogCapture log;
    LevelFolders folders;
    folders.levels.write("mine.tmx", mapWithPlayers({0, 1}));
    folders.levels.write("empty.tmx", mapWithPlayers({}));
    const std::vector<Level> levels = folders.find(2);

    EXPECT_EQ(LevelList::choose(levels, "")->file, "topdowntest01.tmx");
    EXPECT_EQ(LevelList::choose(levels, "mine.tmx")->file, "mine.tmx");
    EXPECT_EQ(LevelList::choose(levels, "ring.tmx")->file, "ring.tmx");
    EXPECT_TRUE(log.linesOf("AssetManager").size() > 0);
    // Counted after find and the choices above, so that the two calls below account for exactly
    // the two new lines.
    const std::size_t before = log.lines().size();
    EXPECT_EQ(LevelList::choose(levels, "empty.tmx")->file, "topdowntest01.tmx");
    EXPECT_EQ(LevelList::choose(levels, "gone.tmx")->file, "topdowntest01.tmx");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "[WARNING][AssetManager]Level empty.tmx cannot be played: it has no Player object; "
                             "playing \"topdowntest01.tmx\" instead");
    EXPECT_EQ(lines[before + 1],
              "[WARNING][AssetManager]Level gone.tmx is not found; playing \"topdowntest01.tmx\" instead");
}

TEST(LevelListTest, PlaceMapScalesDownLargerMapsKeepingTheAspectAndCentresSmallerOnes)
{
    struct Case
    {
        sf::Vector2f size;
        float scale;
        sf::Vector2f offset;
    };
    const sf::Vector2f tile(32, 32);
    // The expected numbers follow from a design of 1920 x 1080. A map of 3840 x 1080 is halved to
    // 1920 x 540, leaving (1080 - 540) / 2 = 270 above it. A map of 640 x 360 is not enlarged and
    // gets (1920 - 640) / 2 = 640 at its left. A height of 1088 is 34 tiles of 32, only 8 over, so
    // the scale stays 1.
    const Case cases[] = {
        {{1920, 1080}, 1, {0, 0}},
        // Whole tiles overshoot the design by less than one: placed as always.
        {{1920, 1088}, 1, {0, 0}},
        {{2560, 1440}, 0.75f, {0, 0}},
        {{3840, 1080}, 0.5f, {0, 270}},
        {{640, 360}, 1, {640, 360}},
        {{1920, 2160}, 0.5f, {480, 0}},
    };
    for (const Case& c : cases)
    {
        const AssetManager::MapPlacement placement = AssetManager::placeMap(c.size, tile);
        EXPECT_FLOAT_EQ(placement.scale, c.scale) << c.size.x << " x " << c.size.y;
        EXPECT_FLOAT_EQ(placement.offset.x, c.offset.x) << c.size.x << " x " << c.size.y;
        EXPECT_FLOAT_EQ(placement.offset.y, c.offset.y) << c.size.x << " x " << c.size.y;
    }
}
