/*
 * Loads small asset trees through AssetManager and checks what comes out: the objects in
 * GameObjectManager, the texture, sprite and sound tables, and the log lines. The fixture points
 * the shared manager at a temporary folder and writes images there; a test adds what else it needs
 * with writeFullTree, useMap or a map written inline, then calls init for the whole start-up or
 * loadMap for the map alone. After init the map's objects follow 2006 others, after loadMap alone
 * they start at index 0. Log checks compare exact lines in order, so a changed message or loading
 * order shows here.
 */
#include "assets/AssetManager.hpp"

#include "app/Game.hpp"
#include "assets/AssetFiles.hpp"
#include "assets/GameObjectFactory.hpp"
#include "audio/SoundManager.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gameplay/DashGaugeComponent.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "gui/Texture.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "render/AnimatedTilesComponent.hpp"
#include "render/LayerComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteComponent.hpp"
#include "support/DisplayTest.hpp"
#include "support/FreshProcess.hpp"
#include "support/LogCapture.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{

// A small asset tree of its own in a temporary folder, with the asset
// manager pointed at it and two players in the settings.
class AssetManagerTest : public DisplayTest
{
protected:
    // Where the map loaded last puts its point (x, y): a small map is centred.
    sf::Vector2f placed(float x, float y) const { return assets->mapPlacement.apply(sf::Vector2f(x, y)); }

    void SetUp() override
    {
        // Both paths end in a slash because file names are appended to them directly. mapPath is
        // built from assetPath, so it has to be set second.
        assets->assetPath = log.folder.path + "/assets/";
        assets->mapPath = assets->assetPath + "Maps/";
        SettingsManager::getInstance()->players = 2;
        writeImage("Maps/ground.png", 256, 256);
        writeImage("Maps/walls.png", 64, 32);
        writeImage(assetFiles::characters[0], 64, 64);
        // The one character picture of another size, so a test can tell whose image a player's
        // radius came from: 48 / 2 = 24 against 64 / 2 = 32.
        writeImage(assetFiles::characters[1], 48, 48);
        writeImage(assetFiles::characters[2], 64, 64);
        writeImage(assetFiles::characters[3], 64, 64);
    }

    // Makes the missing folders first, since saving an image does not create them. The ASSERT ends
    // only this helper, not the calling test, which would go on with the picture missing.
    void writeImage(const std::string& file, unsigned width, unsigned height)
    {
        std::filesystem::path path = assets->assetPath + file;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(patternImage(width, height).saveToFile(path.string()));
    }

    // A few samples of a click.
    void writeSound(const std::string& file)
    {
        std::filesystem::path path = assets->assetPath + file;
        std::filesystem::create_directories(path.parent_path());
        sf::OutputSoundFile sound;
        ASSERT_TRUE(sound.openFromFile(path.string(), 22050, 1));
        const sf::Int16 samples[] = {0, 8000, -8000, 4000, 0};
        sound.write(samples, 5);
    }

    // Everything loadAssets reads besides the map; the music stays missing,
    // which only leaves the streams unopened.
    void writeFullTree()
    {
        writeImage(assetFiles::bullet.file, 16, 16);
        writeImage(assetFiles::particle.file, 8, 8);
        for (const char* screen : {"Mainscreen", "Gameover", "Credits", "Options"})
            writeImage(std::string("Screens/") + screen + ".png", 96, 54);
        for (const AssetFile& image : assetFiles::guiTextures)
            writeImage(image.file, 8, 8);
        for (const AssetFile& sound : assetFiles::soundEffects)
            writeSound(sound.file);
        // The game's own map name: init takes no path and reads this file, so the fixture map is
        // stored under it.
        useMap("world.tmx", "topdowntest01.tmx");
    }

    // Copies a map from the test data into the map folder, where its image names are looked up,
    // and returns the path for loadMap. An empty name keeps the fixture's own; an existing copy is
    // replaced.
    std::string useMap(const std::string& fixture, const std::string& name = "")
    {
        std::string target = assets->mapPath + (name.empty() ? fixture : name);
        std::filesystem::copy_file(std::string(OSTREL_TEST_DATA_DIR) + "/assets/" + fixture, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    // The lines of the map loading and of the factory, in order.
    std::vector<std::string> loadingLines()
    {
        std::vector<std::string> result;
        for (const std::string& line : log.lines())
        {
            if (line.find("[AssetManager]") != std::string::npos ||
                line.find("[GameObjectFactory]") != std::string::npos)
                result.push_back(line);
        }
        return result;
    }

    std::vector<std::string> errorLines()
    {
        std::vector<std::string> result;
        for (const std::string& line : log.lines())
        {
            // rfind with start 0 can only match at the very beginning, so a line that merely
            // contains the tag further on does not count.
            if (line.rfind("[ERROR]", 0) == 0)
                result.push_back(line);
        }
        return result;
    }

    // Lists the names from the given index to the end, so a test can skip the objects built before
    // those it looks at. An index beyond the end gives an empty list.
    std::vector<std::string> objectNames(std::size_t from)
    {
        std::vector<std::string> names;
        const auto& objects = GameObjectManager::getInstance()->objects;
        for (std::size_t i = from; i < objects.size(); ++i)
            names.push_back(objects[i]->name);
        return names;
    }

    // Members are initialised in this order. The log capture comes first, so it catches the line
    // the asset manager writes if it is built here, and its folder exists by the time SetUp uses
    // it.
    LogCapture log;
    AssetManager* assets = AssetManager::getInstance();
    Game game;
};

// What loading world.tmx logs, in order. The last line belongs to the layer Clouds, whose name is
// neither of the two accepted ones, so it yields no object: four layers are loaded, but
// worldMapObjects begins with three.
const std::vector<std::string> worldMapLines = {
    "[INFO][AssetManager]Loading tilemap with size: 4, 2 and tile size: 32, 32",
    "[INFO][AssetManager]Loading tileset: ground, filename: ground.png, tile size: 32, 32",
    "[INFO][AssetManager]Loading tileset: walls, filename: walls.png, tile size: 32, 32",
    "[INFO][AssetManager]Loading layer: Background with width: 4 and height: 2",
    "[INFO][AssetManager]Loading layer: Background with width: 4 and height: 2",
    "[INFO][AssetManager]Loading layer: Foreground with width: 4 and height: 2",
    "[INFO][AssetManager]Loading layer: Clouds with width: 4 and height: 2",
    "[WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor background!",
};

// In the order loadMap creates them; the players with ids 3 and -2 are
// beyond the two players of the settings.
const std::vector<std::string> worldMapObjects = {"Background", "Background", "Foreground", "Player", "Player",
                                                  "Spawner",    "Spawner",    "Blocker",    "Blocker"};

} // namespace

TEST_F(AssetManagerTest, InitBuildsEveryObjectOfTheGameInLoadingOrder)
{
    writeFullTree();

    ASSERT_TRUE(assets->init(game));

    EXPECT_EQ(assets->game, &game);
    const auto& objects = GameObjectManager::getInstance()->objects;
    // 2000 bullets, then four screen pictures, the jukebox and the effects, then the nine objects
    // of the map: 2015. It is an ASSERT because the loop below indexes the list.
    ASSERT_EQ(objects.size(), 2000u + 6u + worldMapObjects.size());
    for (std::size_t i = 0; i < 2000; ++i)
        ASSERT_EQ(objects[i]->name, "Bullet") << i;
    std::vector<std::string> expected = {"Mainmenu", "Gameover", "Credits", "Options", "Jukebox", "Effects"};
    expected.insert(expected.end(), worldMapObjects.begin(), worldMapObjects.end());
    EXPECT_EQ(objectNames(2000), expected);

    // Only the first use in a process logs "Constructed" (see below).
    std::vector<std::string> lines = loadingLines();
    // Whether this line appears depends on which test ran first in the process, so it is removed
    // before the comparison.
    if (!lines.empty() && lines.front() == "[INFO][AssetManager]Constructed")
        lines.erase(lines.begin());
    std::vector<std::string> expectedLines = {"[INFO][AssetManager]Initializing"};
    // The test tree has no music; each track is named once.
    for (const AssetFile& track : assetFiles::music)
        expectedLines.push_back("[WARNING][AssetManager]Couldn't load " + assets->assetPath + track.file +
                                ": No such file or directory");
    expectedLines.insert(expectedLines.end(), worldMapLines.begin(), worldMapLines.end());
    expectedLines.push_back(
        "[WARNING][AssetManager]Player \"P3\" with PlayerID 3 left out: the game seats 2 players");
    expectedLines.push_back(
        "[WARNING][AssetManager]Player \"Pm\" with PlayerID -2 left out: the game seats 2 players");
    EXPECT_EQ(lines, expectedLines);
    EXPECT_TRUE(errorLines().empty());
}

// The line is written once in a process and an earlier test may have used it up, hence a process
// of its own. The capture has to exist before getInstance, and the lambda's result is the verdict.
TEST(AssetManagerConstructionTest, TheFirstUseInAProcessLogsConstructedBeforeAnythingElse)
{
    expectInFreshProcess([] {
        LogCapture log;
        AssetManager::getInstance();
        return log.linesOf("AssetManager") == std::vector<std::string>{"[INFO][AssetManager]Constructed"};
    });
}

TEST_F(AssetManagerTest, EveryBulletHasItsOwnSpriteOnTheOneBulletTexture)
{
    writeFullTree();
    ASSERT_TRUE(assets->init(game));

    const auto& bullets = GameObjectManager::getInstance()->bullets;
    ASSERT_EQ(bullets.size(), 2000u);
    const sf::Texture* texture = assets->textures.at("Bullet").get();
    EXPECT_EQ(assets->sprites.at("Bullet")->getTexture(), texture);
    auto first = bullets.front()->getComponent<SpriteComponent>()->sprite;
    auto last = bullets.back()->getComponent<SpriteComponent>()->sprite;
    // The sprites are separate objects, so one bullet can move without the others; only the
    // picture is shared, which keeps 2000 bullets to one texture.
    EXPECT_NE(first, last);
    EXPECT_NE(first, assets->sprites.at("Bullet"));
    EXPECT_EQ(first->getTexture(), texture);
    EXPECT_EQ(last->getTexture(), texture);
    // The pool's bullets are as large as their picture.
    const BulletPool& pool = PhysicsManager::getInstance()->bullets;
    ASSERT_EQ(pool.size(), 2000u);
    // Half the 16 pixels that writeFullTree gives the bullet picture.
    EXPECT_EQ(pool.radius.front(), 8);
    EXPECT_EQ(pool.objects.front(), bullets.front().get());
}

TEST_F(AssetManagerTest, TheScreenPicturesFillTheDesignSizeAndTheJukeboxPlaysFromTrack04)
{
    writeFullTree();
    ASSERT_TRUE(assets->init(game));

    auto* objects = GameObjectManager::getInstance();
    for (const char* key : {"Mainmenu", "Gameover", "Credits", "Options"})
    {
        auto screen = objects->findObject(key);
        ASSERT_TRUE(screen) << key;
        EXPECT_EQ(screen->type, std::string(key) == "Mainmenu" ? 0x01 : 0) << key;
        auto component = screen->getComponent<SpriteComponent>();
        EXPECT_EQ(component->drawOrder, 0);
        EXPECT_EQ(component->sprite, assets->sprites.at(key));
        EXPECT_EQ(component->sprite->getTexture(), assets->textures.at(key).get());
        // The test pictures are 96 x 54, so filling 1920 x 1080 takes a factor of 20: 96 * 20 =
        // 1920 and 54 * 20 = 1080. The origin in the middle of the picture, 48 and 27, goes to the
        // middle of the screen, 960 and 540.
        EXPECT_EQ(component->sprite->getScale(), sf::Vector2f(20, 20)) << key;
        EXPECT_EQ(component->sprite->getPosition(), sf::Vector2f(960, 540));
        EXPECT_EQ(component->sprite->getOrigin(), sf::Vector2f(48, 27));
    }

    auto jukebox = objects->findObject("Jukebox");
    ASSERT_TRUE(jukebox);
    EXPECT_EQ(jukebox->type, 0x03);
    auto audio = jukebox->getComponent<AudioComponent>();
    ASSERT_EQ(audio->tracks.size(), 5u);
    const char* playlist[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};
    // Compares pointers: the jukebox plays the streams of the music table itself, not copies. They
    // exist although the tree holds no music files.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(audio->tracks[i], assets->music.at(playlist[i])) << i;
}

TEST_F(AssetManagerTest, GuiTexturesAreSharedAndUnknownKeysThrow)
{
    writeFullTree();
    ASSERT_TRUE(assets->init(game));

    EXPECT_EQ(assets->guiTextures.size(), std::size(assetFiles::guiTextures));
    auto play = assets->getGuiTexture("playTexture");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->isLoaded());
    EXPECT_EQ(assets->getGuiTexture("playTexture"), play);
    EXPECT_TRUE(assets->getGuiTexture("emptyStick")->isLoaded());
    EXPECT_THROW(assets->getGuiTexture("noSuchTexture"), std::out_of_range);
}

TEST_F(AssetManagerTest, EachMissingOrBrokenSoundEffectIsOneWarningAndASilentEffect)
{
    writeFullTree();
    std::filesystem::remove(assets->assetPath + assetFiles::hitSound.file);
    // One effect is missing and one is there but is no sound; both must end in the same warning.
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // init reads it.
    std::ofstream(assets->assetPath + assetFiles::shotSound.file) << "not a sound";

    ASSERT_TRUE(assets->init(game));

    std::vector<std::string> warnings;
    for (const std::string& line : log.lines())
    {
        // The longer prefix keeps out the warnings for the missing music, which go straight from
        // "Couldn't load" to the path.
        if (line.rfind("[WARNING][AssetManager]Couldn't load sound effect", 0) == 0)
            warnings.push_back(line);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "[WARNING][AssetManager]Couldn't load sound effect at: " + assets->assetPath +
                                assetFiles::hitSound.file,
                            "[WARNING][AssetManager]Couldn't load sound effect at: " + assets->assetPath +
                                assetFiles::shotSound.file,
                        }));
    auto* sounds = SoundManager::getInstance();
    EXPECT_FALSE(sounds->buffers[static_cast<std::size_t>(SoundEffect::Hit)]);
    EXPECT_FALSE(sounds->buffers[static_cast<std::size_t>(SoundEffect::Shot)]);
    EXPECT_EQ(sounds->buffers[static_cast<std::size_t>(SoundEffect::Dash)], assets->soundBuffers.at("Dash"));
    EXPECT_EQ(assets->soundBuffers.size(), std::size(assetFiles::soundEffects) - 2);
    // Silent, not failing.
    EXPECT_FALSE(sounds->play(SoundEffect::Hit));
}

TEST_F(AssetManagerTest, TheEffectsObjectDrawsItsParticlesAndGaugesOverTheBullets)
{
    writeFullTree();
    ASSERT_TRUE(assets->init(game));

    auto effects = GameObjectManager::getInstance()->findObject("Effects");
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->type, ObjectType::Play);
    auto particles = effects->getComponent<ParticleComponent>();
    auto gauges = effects->getComponent<DashGaugeComponent>();
    ASSERT_TRUE(particles);
    ASSERT_TRUE(gauges);
    EXPECT_EQ(ParticleComponent::findEffects(), particles);
    EXPECT_EQ(particles->texture, assets->textures.at("Particle"));
    const int bulletOrder = GameObjectFactory::bulletDrawOrder;
    // The higher order is drawn later, so the strict steps from bullets to particles to gauges put
    // each above the one before.
    EXPECT_GT(particles->drawOrder, bulletOrder);
    EXPECT_GT(gauges->drawOrder, particles->drawOrder);
    const auto& drawList = RenderManager::getInstance()->drawList;
    EXPECT_EQ(std::count(drawList.begin(), drawList.end(), particles), 1);
    EXPECT_EQ(std::count(drawList.begin(), drawList.end(), gauges), 1);
}

TEST_F(AssetManagerTest, AGuiImageThatCannotBeLoadedStopsTheStartUp)
{
    writeFullTree();
    std::filesystem::remove(assets->assetPath + assetFiles::volumeLabel.file);

    EXPECT_FALSE(assets->init(game));

    EXPECT_EQ(errorLines(), (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load GUI texture at: " +
                                                      assets->assetPath + assetFiles::volumeLabel.file +
                                                      ": No such file or directory"}));
    // Index 2004 follows the 2000 bullets and four screens, where the jukebox would stand. Nothing
    // there means that init stopped at the GUI textures before it went on to build more objects.
    EXPECT_EQ(objectNames(2004), (std::vector<std::string>{}));
}

TEST_F(AssetManagerTest, AMissingMapFailsTheStartUpAfterEverythingElseLoaded)
{
    writeFullTree();
    std::filesystem::remove(assets->mapPath + "topdowntest01.tmx");

    EXPECT_FALSE(assets->init(game));

    EXPECT_EQ(errorLines(),
              (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load map at: " + assets->mapPath +
                                        "topdowntest01.tmx: No such file or directory"}));
    // The 2000 bullets, four screens, jukebox and effects; the map comes last, so its failure
    // leaves them built.
    EXPECT_EQ(GameObjectManager::getInstance()->objects.size(), 2006u);
    EXPECT_EQ(assets->music.size(), 5u);
}

TEST_F(AssetManagerTest, TheMapBuildsLayersPlayersSpawnersAndBlockers)
{
    // loadMap alone builds no bullets or screens, so the list holds just the nine objects of the
    // map and the indexes below follow worldMapObjects: 3 and 4 are players, 5 and 6 spawners, 7
    // and 8 blockers.
    ASSERT_TRUE(assets->loadMap(useMap("world.tmx")));

    EXPECT_EQ(objectNames(0), worldMapObjects);
    const auto& objects = GameObjectManager::getInstance()->objects;

    // Draw orders: background layers at their index, players at the number
    // of background layers, the foreground after the object groups.
    EXPECT_EQ(objects[0]->getComponent<LayerComponent>()->drawOrder, 0);
    EXPECT_EQ(objects[1]->getComponent<LayerComponent>()->drawOrder, 1);
    EXPECT_EQ(objects[2]->getComponent<LayerComponent>()->drawOrder, 5);
    // The layer has 4 x 2 = 8 cells but only five tiles: an empty cell makes no sprite.
    EXPECT_EQ(objects[0]->getComponent<LayerComponent>()->tiles.size(), 5u);
    EXPECT_EQ(objects[3]->getComponent<SpriteComponent>()->drawOrder, 2);

    // Each tileset name has its own texture.
    ASSERT_TRUE(assets->textures.count("ground"));
    ASSERT_TRUE(assets->textures.count("walls"));
    EXPECT_NE(assets->textures.at("ground"), assets->textures.at("walls"));
    EXPECT_EQ(assets->textures.at("walls")->getSize(), sf::Vector2u(64, 32));

    auto p0 = objects[3];
    auto p1 = objects[4];
    EXPECT_EQ(p0->getComponent<PlayerController>()->playerIndex, 0u);
    EXPECT_EQ(p0->getComponent<PlayerController>()->speed, 500);
    // Map coordinates pass through placed(), since a map smaller than the screen is shifted to the
    // middle and the raw 100, 200 would not match.
    EXPECT_EQ(p0->getPosition(), placed(100, 200));
    EXPECT_EQ(p1->getComponent<PlayerController>()->playerIndex, 1u);
    EXPECT_EQ(p1->getPosition(), placed(300, 200));
    // The collision radius comes from the player's own image.
    EXPECT_EQ(p0->getComponent<CircleCollisionComponent>()->radius, 32);
    EXPECT_EQ(p1->getComponent<CircleCollisionComponent>()->radius, 24);
    // A copy of the object's sprite, on the object's texture.
    auto p0Sprite = p0->getComponent<SpriteComponent>()->sprite;
    // The key is the object's name and its running number, P0 and 0. A player that moves must not
    // move the table's sprite, so it gets one of its own on the same texture.
    EXPECT_NE(p0Sprite, assets->sprites.at("P00"));
    EXPECT_EQ(p0Sprite->getTexture(), assets->textures.at("P00").get());

    auto spawner = objects[5]->getComponent<SpawnerController>();
    EXPECT_EQ(objects[5]->getPosition(), placed(960, 12));
    EXPECT_EQ(spawner->direction, sf::Vector2f(0, 1));
    EXPECT_EQ(spawner->fullAngle, 90);
    auto bare = objects[6]->getComponent<SpawnerController>();
    EXPECT_EQ(bare->direction, sf::Vector2f(0, 0));
    EXPECT_EQ(bare->fullAngle, 0);

    EXPECT_EQ(objects[7]->getComponent<BoxCollisionComponent>()->size, sf::Vector2f(1920, 32));
    EXPECT_EQ(objects[7]->getPosition(), placed(0, 1048));
    EXPECT_EQ(objects[8]->getComponent<BoxCollisionComponent>()->size, sf::Vector2f(0, 0));
}

TEST_F(AssetManagerTest, TileIdsThatMatchNoTileAreCountedInOneWarning)
{
    // Ids 0 and 1 name tiles; 67 lies past the last tile of "walls" and 200
    // past every tileset, in two layers.
    std::string map = "<map width='2' height='1' tilewidth='32' tileheight='32'>"
                      "<tileset firstgid='1' name='ground' tilewidth='32' tileheight='32'>"
                      "<image source='ground.png'/></tileset>"
                      "<tileset firstgid='65' name='walls' tilewidth='32' tileheight='32'>"
                      "<image source='walls.png'/></tileset>"
                      "<layer name='Background' width='2' height='1'><data>1,67</data></layer>"
                      "<layer name='Foreground' width='2' height='1'><data>200,200</data></layer></map>";
    // ground.png holds 256 / 32 = 8 by 8 tiles, ids 1 to 64; walls.png holds two, ids 65 and 66.
    // So 67 is the first id past them.
    std::string path = assets->mapPath + "gids.tmx";
    std::ofstream(path) << map;

    ASSERT_TRUE(assets->loadMap(path));
    std::vector<std::string> warnings;
    for (const std::string& line : loadingLines())
    {
        if (line.rfind("[WARNING]", 0) == 0)
            warnings.push_back(line);
    }
    // One id in Background and two in Foreground add up to 3 in a single line. The second warning
    // comes because the map has no players at all, which does not fail it either.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "[WARNING][AssetManager]3 tile ids of " + path +
                                " match no tile of any tileset; those cells stay empty",
                            "[WARNING][AssetManager]The map " + path +
                                " has 0 of the 2 players' places: it is played with 0"}));
}

// The running number counts the objects of the map from 0, whether or not they become game
// objects: P3 is the third, so its key is P32, and Decor is the fifth, so its key is Decor4. Two
// objects of one name thus keep separate entries.
TEST_F(AssetManagerTest, ObjectTexturesAreKeyedByNameAndRunningNumber)
{
    ASSERT_TRUE(assets->loadMap(useMap("world.tmx")));

    // Players beyond the player count, and objects of other types, still
    // load their images.
    for (const char* key : {"P00", "P11", "P32", "Pm3", "Decor4"})
    {
        ASSERT_TRUE(assets->textures.count(key)) << key;
        ASSERT_TRUE(assets->sprites.count(key)) << key;
        EXPECT_EQ(assets->sprites.at(key)->getTexture(), assets->textures.at(key).get()) << key;
    }
    EXPECT_EQ(assets->textures.at("P11")->getSize(), sf::Vector2u(48, 48));
}

TEST_F(AssetManagerTest, AnEntryOfAnExistingKeyKeepsTheOldTextureAliveForItsSprites)
{
    writeFullTree();
    ASSERT_TRUE(assets->init(game));
    // Read before the second load, while the table still leads to the first 64 x 64 texture.
    sf::Vector2u oldSize = assets->sprites.at("P00")->getTexture()->getSize();

    // A second load files new textures under the same keys.
    writeImage(assetFiles::characters[0], 32, 32);
    // Reads the changed 32 x 32 file and replaces the table's entries. The objects of the first
    // load are not removed, so players.front() is still one of them and its sprite still points to
    // the replaced texture.
    ASSERT_TRUE(assets->loadMap(assets->mapPath + "topdowntest01.tmx"));

    EXPECT_EQ(assets->textures.at("P00")->getSize(), sf::Vector2u(32, 32));
    // Still a texture alive (checked under the sanitizers).
    auto firstPlayer = GameObjectManager::getInstance()->players.front();
    // An sf::Sprite holds a plain pointer and does not own its texture; had the replaced one been
    // freed, this would read dead memory.
    EXPECT_EQ(firstPlayer->getComponent<SpriteComponent>()->sprite->getTexture()->getSize(), oldSize);
}

TEST_F(AssetManagerTest, ABadMapGivesOneErrorLineAndFails)
{
    struct Case
    {
        const char* fixture;
        std::string error;
    };
    const std::string mapDirectory = assets->mapPath;
    const Case cases[] = {
        {"bad-xml.tmx", "bad-xml.tmx: XML error: expected > at offset 143"},
        {"missing-attribute.tmx", "missing-attribute.tmx: <map> has no \"tileheight\" attribute"},
        {"missing-image.tmx", "missing-image.tmx: <tileset> \"ground\" has no <image> element"},
        {"id-count.tmx", "id-count.tmx: <layer> \"Background\" has 3 tile ids, expected 4 (2 x 2)"},
        {"bad-number.tmx", "bad-number.tmx: property \"FacingX\" of object \"S\" is not a number: \"up\""},
        {"number-out-of-range.tmx",
         "number-out-of-range.tmx: property \"PlayerID\" of object \"P0\" is out of range: \"99999999999\""},
        {"player-without-texture.tmx", "player-without-texture.tmx: player \"P0\" has no \"Texture\" property"},
    };
    for (const Case& c : cases)
    {
        // The log keeps growing over the cases, so the lines already there are counted first and
        // cut off below. What is left has to be exactly one line: a second error for the same map
        // fails the comparison.
        std::size_t before = errorLines().size();
        EXPECT_FALSE(assets->loadMap(useMap(c.fixture))) << c.fixture;
        std::vector<std::string> errors = errorLines();
        errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(before));
        EXPECT_EQ(errors,
                  (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load map at: " + mapDirectory + c.error}));
    }
}

TEST_F(AssetManagerTest, AMissingImageOrPlayerIdFailsTheMapWithItsOwnMessage)
{
    struct Case
    {
        const char* fixture;
        std::string error;
    };
    // These errors name the image or the player instead of the map, so the table holds the whole
    // message after the class tag. Tileset images are looked up from the map's folder, object
    // textures from the asset folder.
    const Case cases[] = {
        {"missing-tileset-image.tmx",
         "Couldn't load texture at: " + assets->mapPath + "nothere.png: No such file or directory"},
        {"missing-object-texture.tmx",
         "Couldn't load texture at: " + assets->assetPath + "Player/nothere.png: No such file or directory"},
        {"player-without-id.tmx", "Player ID not set for player!"},
    };
    for (const Case& c : cases)
    {
        std::size_t before = errorLines().size();
        EXPECT_FALSE(assets->loadMap(useMap(c.fixture))) << c.fixture;
        std::vector<std::string> errors = errorLines();
        errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(before));
        EXPECT_EQ(errors, (std::vector<std::string>{"[ERROR][AssetManager]" + c.error}));
    }
}

TEST_F(AssetManagerTest, TilesetAndTemplateFilesNextToTheMapBuildItLikeAnInlineMap)
{
    // Two tilesets of one name, one of them in a file of its own with its
    // image beside it; a player from a template inside a moved group.
    std::filesystem::create_directories(assets->mapPath + "sets");
    // An image name in a tileset file counts from that file's own folder, so this picture goes
    // into sets beside walls.tsx.
    writeImage("Maps/sets/walls.png", 64, 32);
    std::ofstream(assets->mapPath + "sets/walls.tsx")
        << "<tileset name='ground' tilewidth='32' tileheight='32'><image source='walls.png'/></tileset>";
    std::ofstream(assets->mapPath + "player.tx")
        << "<template><object type='Player' width='64' height='64'><properties>"
           "<property name='PlayerID' value='0'/><property name='Texture' value='Player/black.png'/>"
           "</properties></object></template>";
    std::ofstream(assets->mapPath + "level.tmx")
        << "<map orientation='orthogonal' width='2' height='1' tilewidth='32' tileheight='32'>"
           "<tileset firstgid='1' name='ground' tilewidth='32' tileheight='32'><image source='ground.png'/></tileset>"
           "<tileset firstgid='65' source='sets/walls.tsx'/>"
           "<group name='World' offsetx='5' offsety='-3'>"
           "<layer name='Background' width='2' height='1'><data encoding='base64'>AQAAAEEAAAA=</data></layer>"
           "<objectgroup name='Objects'><object name='P0' template='player.tx' x='100' y='200'/></objectgroup>"
           "</group></map>";

    ASSERT_TRUE(assets->loadMap(assets->mapPath + "level.tmx"));

    EXPECT_EQ(objectNames(0), (std::vector<std::string>{"Background", "Player"}));
    const auto& objects = GameObjectManager::getInstance()->objects;
    const auto& tiles = objects[0]->getComponent<LayerComponent>()->tiles;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->getTexture()->getSize(), sf::Vector2u(256, 256));
    // Both tilesets are called ground, yet each tile shows its own picture: tiles must not be
    // matched to textures by the tileset name alone.
    EXPECT_EQ(tiles[1]->getTexture()->getSize(), sf::Vector2u(64, 32));
    // The second cell starts at 32, and the group's offset of 5 and -3 is added: 32 + 5 = 37 and 0
    // - 3 = -3. The player moves with the group too: 100 + 5 = 105 and 200 - 3 = 197.
    EXPECT_EQ(tiles[1]->getPosition(), placed(37, -3));
    EXPECT_EQ(objects[1]->getPosition(), placed(105, 197));
    EXPECT_EQ(objects[1]->getComponent<PlayerController>()->playerIndex, 0u);
    EXPECT_TRUE(errorLines().empty());
}

namespace
{

// Tilesets and objects that name one picture in several ways, and one other
// picture.
const std::string sharedPictureMap =
    "<map width='2' height='1' tilewidth='32' tileheight='32'>"
    "<tileset firstgid='1' name='ground' tilewidth='32' tileheight='32'><image source='ground.png'/></tileset>"
    "<tileset firstgid='65' name='again' tilewidth='32' tileheight='32'><image source='./ground.png'/></tileset>"
    "<tileset firstgid='129' name='walls' tilewidth='32' tileheight='32'><image source='walls.png'/></tileset>"
    "<layer name='Background' width='2' height='1'><data>1,65</data></layer>"
    "<objectgroup name='Objects'>"
    "<object name='A' x='0' y='0'><properties><property name='Texture' value='Maps/ground.png'/></properties>"
    "</object>"
    "<object name='B' x='0' y='0'><properties><property name='Texture' value='Maps/../Maps/ground.png'/>"
    "</properties></object></objectgroup></map>";

} // namespace

TEST_F(AssetManagerTest, EveryTilesetAndObjectNamingOnePictureSharesOneTexture)
{
    // The tilesets name their image from the map's folder, the objects theirs from the asset
    // folder, and two spellings hold ./ or ../ parts. They can share a texture only if the paths
    // are brought to one form before the lookup.
    std::ofstream(assets->mapPath + "shared.tmx") << sharedPictureMap;
    ASSERT_TRUE(assets->loadMap(assets->mapPath + "shared.tmx"));

    const auto& ground = assets->textures.at("ground");
    for (const char* key : {"again", "A0", "B1"})
        EXPECT_EQ(assets->textures.at(key), ground) << key;
    EXPECT_NE(assets->textures.at("walls"), ground);
    const auto& tiles = GameObjectManager::getInstance()->objects[0]->getComponent<LayerComponent>()->tiles;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1]->getTexture(), ground.get());
    // Each picture counted once: 256 x 256 and 64 x 32 pixels of four bytes.
    EXPECT_EQ(assets->textureBytes, 4u * (256 * 256 + 64 * 32));
}

TEST_F(AssetManagerTest, APictureBeyondTheTextureBudgetFailsTheMapNamingIt)
{
    std::ofstream(assets->mapPath + "shared.tmx") << sharedPictureMap;
    // Room for the ground picture, not for the walls after it.
    assets->textureBytes = AssetManager::textureBudget - 4 * 256 * 256;

    // The ground picture takes 4 * 256 * 256 bytes, just what was left free above, so it fits
    // exactly: reaching the budget is still allowed. The walls need 4 * 64 * 32 = 8192 bytes more
    // and fail.
    EXPECT_FALSE(assets->loadMap(assets->mapPath + "shared.tmx"));
    // 8192 bytes over 256 MiB are shown as 257, rounded up; rounded down, the message would call
    // 256 more than 256.
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load texture at: " +
                                                      assets->mapPath +
                                                      "walls.png: its 64 x 32 pixels would bring the textures to "
                                                      "257 MiB, more than the 256 MiB they may take"}));
}

TEST_F(AssetManagerTest, BackgroundColourLayersTileObjectsAndImageLayersAreBuiltInTheEditorsOrder)
{
    // Magenta in the corner of a picture whose tileset keys magenta out.
    sf::Image keyed = patternImage(64, 32);
    keyed.setPixel(0, 0, sf::Color::Magenta);
    ASSERT_TRUE(keyed.saveToFile(assets->mapPath + "keyed.png"));
    writeImage("Maps/piece.png", 64, 32);
    std::string map = R"(<map width='2' height='1' tilewidth='32' tileheight='32' backgroundcolor='#80102030'>
 <tileset firstgid='1' name='keyed' tilewidth='32' tileheight='32'>
  <image source='keyed.png' trans='ff00ff'/>
  <tile id='1'><animation><frame tileid='1' duration='100'/><frame tileid='0' duration='100'/></animation></tile>
 </tileset>
 <tileset firstgid='3' name='pieces' tilewidth='64' tileheight='32'>
  <tile id='0'><image width='64' height='32' source='piece.png'/></tile>
 </tileset>
 <layer name='Background' width='2' height='1'><data>1,2</data></layer>
 <objectgroup name='Decor'>
  <object type='Blocker' gid='3' x='100' y='200' width='64' height='32'/>
  <object x='5' y='5' width='50' height='20'><text>A sign</text></object>
  <object gid='1' x='10' y='40'><properties><property name='layer' value='Foreground'/></properties></object>
 </objectgroup>
 <imagelayer name='Sky' offsetx='12' offsety='7' repeatx='1'><image source='piece.png'/></imagelayer>
 <layer name='Foreground' width='2' height='1'><data>0,1</data></layer>
</map>)";
    std::string path = assets->mapPath + "pictures.tmx";
    std::ofstream(path) << map;

    ASSERT_TRUE(assets->loadMap(path));
    // The small map is centred on the screen.
    const sf::Vector2f offset = assets->mapPlacement.offset;
    // Hides the fixture's placed(), which takes a point; this one moves a rectangle and keeps its
    // size.
    const auto placed = [&offset](sf::FloatRect rect) {
        return sf::FloatRect(rect.left + offset.x, rect.top + offset.y, rect.width, rect.height);
    };
    // The background colour, the floor with its animated tile, the tile
    // objects below and above the players, the image layer, the foreground;
    // then the blocker.
    EXPECT_EQ(objectNames(0), (std::vector<std::string>{"Background", "Background", "Background", "Background",
                                                        "Foreground", "Background", "Foreground", "Blocker"}));
    const auto& objects = GameObjectManager::getInstance()->objects;
    auto colour = objects[0]->getComponent<LayerComponent>();
    // One sprite covers the whole map of 2 x 1 tiles, 64 x 32 pixels, instead of one for each
    // cell. The map writes its colour with alpha first, #80102030, while sf::Color takes alpha
    // last.
    ASSERT_EQ(colour->tiles.size(), 1u);
    EXPECT_EQ(colour->tiles[0]->getColor(), sf::Color(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(colour->tiles[0]->getGlobalBounds(), placed(sf::FloatRect(0, 0, 64, 32)));
    EXPECT_EQ(objects[1]->getComponent<LayerComponent>()->tiles.size(), 1u);
    // The floor's two cells are split: id 1 stands still and goes into the plain layer, id 2 has
    // an animation and goes into a component of its own, so each list holds one tile.
    EXPECT_EQ(objects[2]->getComponent<AnimatedTilesComponent>()->tiles.size(), 1u);
    auto below = objects[3]->getComponent<LayerComponent>();
    ASSERT_EQ(below->tiles.size(), 1u);
    // This tile object is placed by its bottom left corner, so its picture starts 32 above the y
    // of 200: 200 - 32 = 168. The blocker built from it gets the same corner.
    EXPECT_EQ(below->tiles[0]->getGlobalBounds(), placed(sf::FloatRect(100, 168, 64, 32)));
    EXPECT_EQ(below->drawOrder, 0);
    // The object whose layer property says Foreground gets the higher order 2, while the blocker's
    // picture from the same group stays at 0.
    EXPECT_EQ(objects[4]->getComponent<LayerComponent>()->drawOrder, 2);
    EXPECT_EQ(objects[5]->getComponent<LayerComponent>()->drawOrder, 0);
    EXPECT_EQ(objects[6]->getComponent<LayerComponent>()->drawOrder, 3);
    // The blocker stands where its picture shows.
    EXPECT_EQ(objects[7]->getPosition(), offset + sf::Vector2f(100, 168));
    EXPECT_EQ(objects[7]->getComponent<BoxCollisionComponent>()->size, sf::Vector2f(64, 32));
    // The keyed colour is see-through.
    const sf::Image loaded = assets->textures.at("keyed")->copyToImage();
    EXPECT_EQ(loaded.getPixel(0, 0).a, 0);
    // The neighbour of the keyed pixel keeps its colour, so keying touches matching pixels and not
    // the whole tile.
    EXPECT_EQ(loaded.getPixel(1, 0), keyed.getPixel(1, 0));

    // What is still not drawn is named once each.
    std::vector<std::string> warnings;
    for (const std::string& line : loadingLines())
    {
        if (line.rfind("[WARNING]", 0) == 0 && line.find("not drawn") != std::string::npos)
            warnings.push_back(line);
    }
    EXPECT_EQ(warnings,
              std::vector<std::string>{"[WARNING][AssetManager]1 text objects of " + path + " are not drawn"});
    // The repeated picture across the map's width, in step with its offset.
    const sf::Sprite& sky = *objects[5]->getComponent<LayerComponent>()->tiles[0];
    // The picture repeats along x, so its offset of 12 does not move the sprite, which starts at
    // the map's left edge and spans its 64 pixels. The texture rectangle starts at -12 instead: at
    // x = 12 it reads column 0, where a copy begins. Along y nothing repeats, so the offset of 7
    // moves the sprite.
    EXPECT_EQ(sky.getPosition(), offset + sf::Vector2f(0, 7));
    EXPECT_EQ(sky.getTextureRect(), sf::IntRect(-12, 0, 64, 32));
    // Without repetition the columns left of 0 would show the stretched edge pixel instead of the
    // picture's other end.
    EXPECT_TRUE(sky.getTexture()->isRepeated());
}

TEST_F(AssetManagerTest, AWorldWithoutPicturesBlocksWhereABlockerTileObjectShows)
{
    std::string map = R"(<map width='2' height='1' tilewidth='32' tileheight='32'>
 <tileset firstgid='1' name='pieces' tilewidth='64' tileheight='32' objectalignment='center'>
  <tile id='0'><image width='64' height='32' source='missing.png'/></tile>
 </tileset>
 <objectgroup name='Decor'><object type='Blocker' gid='1' x='100' y='200'/></objectgroup>
</map>)";
    std::string path = assets->mapPath + "blocker.tmx";
    std::ofstream(path) << map;
    // loadWorld takes no path and reads the map of this name from the map folder, so it has to be
    // set before the call.
    assets->mapFile = "blocker.tmx";
    writeImage(assetFiles::bullet.file, 16, 16);

    // No test writes missing.png: loadWorld succeeds without it, where loadMap fails on a missing
    // tileset image. The sizes have to come from the map's text alone.
    ASSERT_TRUE(assets->loadWorld());
    const auto& objects = GameObjectManager::getInstance()->objects;
    ASSERT_EQ(objects.back()->name, "Blocker");
    // With centre alignment the object's point is the middle of its 64 x 32 picture, so the corner
    // lies at 100 - 32 = 68 and 200 - 16 = 184.
    EXPECT_EQ(objects.back()->getPosition(), assets->mapPlacement.apply(sf::Vector2f(68, 184)));
    // The object gives no size of its own, so the box takes the width and height written in the
    // tileset's image element.
    EXPECT_EQ(objects.back()->getComponent<BoxCollisionComponent>()->size, sf::Vector2f(64, 32));
}
