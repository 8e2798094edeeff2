/*
 * Loads the game's pictures, sounds and map, and has the object factory make game objects of them.
 * A start with a window goes through init and loadAssets, one without through loadWorld; both make
 * the bullets first and end in loadMap, which places the map, then builds its layers if there are
 * pictures, then its objects. Decoded pictures are counted in textureBytes against one budget.
 * Loading a map notes how many objects and bytes came before it, and unloadMap cuts back to those
 * marks, so the map has to come last.
 */
#include "assets/AssetManager.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/GameObjectFactory.hpp"
#include "assets/LayerBuilder.hpp"
#include "assets/TmxMap.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/PictureFile.hpp"
#include "core/RegularFile.hpp"
#include "gui/Texture.hpp"
#include "input/SettingsManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RenderComponent.hpp"
#include "render/RenderManager.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <future>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

// The table's sound effects with the effect each one is.
struct EffectFile
{
    SoundEffect effect;
    AssetFile file;
};

// Each file stands beside its effect, so the order of the rows carries no meaning here.
const EffectFile soundEffectFiles[] = {
    {SoundEffect::Dash, assetFiles::dashSound},
    {SoundEffect::Hit, assetFiles::hitSound},
    {SoundEffect::Shove, assetFiles::shoveSound},
    {SoundEffect::Shot, assetFiles::shotSound},
    {SoundEffect::MenuHover, assetFiles::menuHoverSound},
    {SoundEffect::MenuPress, assetFiles::menuPressSound},
    {SoundEffect::GameStart, assetFiles::gameStartSound},
    {SoundEffect::Results, assetFiles::resultsSound},
    {SoundEffect::Pause, assetFiles::pauseSound},
    {SoundEffect::Resume, assetFiles::resumeSound},
    {SoundEffect::DashReady, assetFiles::dashReadySound},
    {SoundEffect::RoundWon, assetFiles::roundWonSound},
};

// The jukebox plays the playlist from the last track to the first.
const char* const playlist[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};

// Constants of one file are initialised from top to bottom, so this has to stay above
// designCentre, which is computed from it.
const sf::Vector2f designSize(designWidth, designHeight);
const sf::Vector2f designCentre = designSize / 2.f;
// The picture the game shows first.
const AssetFile& firstScreen = assetFiles::mainMenuScreen;

// The first screen's picture, while it decodes ahead of the loading.
struct EarlyDecoding
{
    // The file the decoding was started for; loadScreenPicture compares it with the file it wants
    // before it takes the result over.
    std::string path;
    // It comes from std::async, so destroying or overwriting it while the decoding runs waits for
    // the thread to end.
    std::future<sf::Image> image;
    // The finished image, once someone waited for it.
    sf::Image decoded;
    // Taking the result leaves the future invalid, so this flag is what tells a finished decoding
    // from one that was not started.
    bool finished = false;
};

// The decoding thread works on its own copy of the path and hands the image back through the
// future, so it does not touch this shared state.
EarlyDecoding& earlyDecoding()
{
    static EarlyDecoding decoding;
    return decoding;
}

// Maps beyond this are not arenas but attacks on the reader.
constexpr std::size_t mapSizeLimit = 16 * 1024 * 1024;

// Why a sound or music file did not load, as far as the file system can tell.
std::string reasonFor(const std::string& path)
{
    struct stat status{};
    // errno is read straight after stat, before another call can change it.
    if (stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    return "not a file that can be decoded";
}

// For files the game can do without: the loss is logged and the caller carries on.
void warnUnloaded(const std::string& path, const std::string& reason)
{
    Debug::log<AssetManager>("Couldn't load " + path + ": " + reason, LogLevel::Warning);
}

std::string mebibytes(std::size_t bytes)
{
    // Rounded up, so one byte counts as 1 MiB and 1048577 bytes as 2 MiB.
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB";
}

// A texture that was never loaded gives 0 by 0, which callers pass on as the size of a missing
// picture.
sf::Vector2f sizeOf(const sf::Texture& texture)
{
    return sf::Vector2f(static_cast<float>(texture.getSize().x), static_cast<float>(texture.getSize().y));
}

std::string badNumber(const TmxObject& object, const TmxProperty& property, const char* problem)
{
    return "property \"" + property.name + "\" of object \"" + object.name + "\" " + problem + ": \"" + property.value +
           "\"";
}

// The standard conversions read the map's numbers; a malformed one is a bad
// map, not a crash.
template <class Number, class Conversion>
bool readNumber(const TmxObject& object, const TmxProperty& property, Number& value, std::string& error,
                Conversion convert)
{
    try
    {
        // A conversion that throws does so before the assignment, so value keeps what it held and
        // error tells the reason.
        value = convert(property.value);
        return true;
    }
    catch (const std::invalid_argument&)
    {
        error = badNumber(object, property, "is not a number");
    }
    catch (const std::out_of_range&)
    {
        error = badNumber(object, property, "is out of range");
    }
    return false;
}

bool readInt(const TmxObject& object, const TmxProperty& property, int& value, std::string& error)
{
    return readNumber(object, property, value, error, [](const std::string& text) { return std::stoi(text); });
}

bool readFloat(const TmxObject& object, const TmxProperty& property, float& value, std::string& error)
{
    return readNumber(object, property, value, error, [](const std::string& text) { return std::stof(text); });
}

// What the properties of one map object say.
struct PlacedObject
{
    // Stays -1 when the map gives no PlayerID, and loadObjects refuses a player that still has it.
    int playerId = -1;
    // The picture's size in its own pixels, until loadObjects multiplies it by the map's scale.
    sf::Vector2f size;
    sf::Vector2f facing;
    float fullAngle = 0;
    // Kept apart from the sprite because a world without pictures knows the size of one but has no
    // sprite to show for it.
    bool hasPicture = false;
    // None in a world built without pictures.
    std::shared_ptr<sf::Sprite> sprite;
};

bool readUnusedInt(const TmxObject& object, const TmxProperty& property, std::string& error)
{
    int unused = 0;
    return readInt(object, property, unused, error);
}

bool readUnusedFloat(const TmxObject& object, const TmxProperty& property, std::string& error)
{
    float unused = 0;
    return readFloat(object, property, unused, error);
}

using NumberReader = bool (*)(const TmxObject&, const TmxProperty&, PlacedObject&, std::string&);

// The number properties of map objects. The texture-rectangle, bounciness
// and mass properties are read too, so that a malformed value is caught,
// though nothing uses them.
const std::pair<const char*, NumberReader> numberProperties[] = {
    {"PlayerID", [](auto& o, auto& p, PlacedObject& placed, auto& e) { return readInt(o, p, placed.playerId, e); }},
    {"FacingX", [](auto& o, auto& p, PlacedObject& placed, auto& e) { return readFloat(o, p, placed.facing.x, e); }},
    {"FacingY", [](auto& o, auto& p, PlacedObject& placed, auto& e) { return readFloat(o, p, placed.facing.y, e); }},
    {"Fullangle", [](auto& o, auto& p, PlacedObject& placed, auto& e) { return readFloat(o, p, placed.fullAngle, e); }},
    {"TextureRectLeft", [](auto& o, auto& p, PlacedObject&, auto& e) { return readUnusedInt(o, p, e); }},
    {"TextureRectTop", [](auto& o, auto& p, PlacedObject&, auto& e) { return readUnusedInt(o, p, e); }},
    {"Bounciness", [](auto& o, auto& p, PlacedObject&, auto& e) { return readUnusedFloat(o, p, e); }},
    {"Mass", [](auto& o, auto& p, PlacedObject&, auto& e) { return readUnusedFloat(o, p, e); }},
};

// False, with the reason in error, for a malformed number; properties of
// other names are left alone.
bool readObjectNumber(const TmxObject& object, const TmxProperty& property, PlacedObject& placed, std::string& error)
{
    for (const auto& [name, read] : numberProperties)
    {
        if (property.name == name)
            return read(object, property, placed, error);
    }
    return true;
}

} // namespace

AssetManager::AssetManager() : mapFile(assetFiles::mapFile)
{
    // SFML reports through sf::err() while the music streams close at exit:
    // making it first makes it outlive them.
    sf::err();
    Debug::log<AssetManager>("Constructed", LogLevel::Info);
}

// Meant to be called before init. It reads from the default asset folder, as no other can be known
// yet; if the game then loads from elsewhere, loadScreenPicture drops this result.
void AssetManager::decodeFirstScreenAhead()
{
    EarlyDecoding& early = earlyDecoding();
    // A valid future means a decoding is already under way or waiting to be taken, so a second
    // call starts nothing.
    if (early.image.valid())
        return;
    early.path = std::string(defaultAssetPath) + firstScreen.file;
    // The async policy forces a thread of its own; the default policy may put the work off until
    // someone asks for the result.
    early.image = std::async(std::launch::async, PictureComponent::decodeFile, early.path);
}

// Waits if the decoding still runs, and gives an empty image if none was started. The reference
// points into the shared state, which loadScreenPicture and clear empty, so the picture has to be
// used or copied before either runs.
const sf::Image& AssetManager::firstScreenPicture()
{
    EarlyDecoding& early = earlyDecoding();
    if (!early.finished && early.image.valid())
    {
        early.decoded = early.image.get();
        early.finished = true;
    }
    return early.decoded;
}

AssetManager* AssetManager::getInstance()
{
    static AssetManager instance;
    return &instance;
}

// Puts the manager back to its state before init. Game objects are left alone, and since mapLoaded
// is reset, a later unloadMap does nothing: whoever clears this has to empty the object lists as
// well.
void AssetManager::clear()
{
    assetPath = defaultAssetPath;
    mapPath = assetPath + "Maps/";
    mapFile = assetFiles::mapFile;
    // Zero makes loadObjects ask the settings for the number of players again.
    players = 0;
    // Waits for a decoding nobody took over and forgets it: the next start
    // may read another folder under the same name.
    earlyDecoding() = EarlyDecoding();
    textures.clear();
    guiTextures.clear();
    sprites.clear();
    music.clear();
    soundBuffers.clear();
    displacedTextures.clear();
    mapTextures.clear();
    mapPlacement = MapPlacement();
    firstMapObject = 0;
    bytesBeforeMap = 0;
    mapLoaded = false;
    textureBytes = 0;
    withoutMedia = false;
    game = nullptr;
}

// The game is noted before the loading starts. False means that an image of the menus or the map
// could not be loaded; other missing files are only logged.
bool AssetManager::init(Game& newGame)
{
    Debug::log<AssetManager>("Initializing", LogLevel::Info);
    game = &newGame;
    return loadAssets();
}

// An unknown key throws std::out_of_range; loadGuiTextures must have run before.
std::shared_ptr<gui::Texture> AssetManager::getGuiTexture(const std::string& key)
{
    return guiTextures.at(key);
}

// A sprite holds only a bare pointer to its texture. When a second texture takes over a key, as
// with two tilesets of one name, the first moves to displacedTextures so that sprites made from it
// can still draw. Storing the same texture again displaces nothing.
void AssetManager::storeTexture(const std::string& key, std::shared_ptr<sf::Texture> texture)
{
    auto existing = textures.find(key);
    if (existing != textures.end())
    {
        if (existing->second != texture)
            displacedTextures.push_back(existing->second);
        existing->second = std::move(texture);
    }
    else
    {
        textures.emplace(key, std::move(texture));
    }
}

// Reads a picture and books its pixels against the texture budget. On failure the reason is set
// and nothing is booked.
bool AssetManager::readPicture(const std::string& path, sf::Image& image, std::string& reason)
{
    if (!PictureFile::read(path, PictureFile::largestSide(), image, reason))
        return false;
    // Four bytes a pixel: 1920 x 1080 takes 8294400 bytes. Starting with a std::size_t keeps the
    // product from being worked out in 32 bits where std::size_t is wider.
    const std::size_t bytes = std::size_t{4} * image.getSize().x * image.getSize().y;
    // Nothing is added without passing this test, so textureBytes stays within the budget and the
    // subtraction cannot wrap below zero.
    if (bytes > textureBudget - textureBytes)
    {
        reason = "its " + std::to_string(image.getSize().x) + " x " + std::to_string(image.getSize().y) +
                 " pixels would bring the textures to " + mebibytes(textureBytes + bytes) + ", more than the " +
                 mebibytes(textureBudget) + " they may take";
        image = sf::Image();
        return false;
    }
    textureBytes += bytes;
    return true;
}

// A null transparentColor leaves the picture as it is. Otherwise the pixels of exactly that colour
// become fully transparent, which has to happen on the image before it goes to the graphics
// driver.
bool AssetManager::loadTexture(sf::Texture& texture, const std::string& path, std::string& reason,
                               const TmxColor* transparentColor)
{
    sf::Image image;
    if (!readPicture(path, image, reason))
        return false;
    if (transparentColor)
        image.createMaskFromColor(sf::Color(transparentColor->r, transparentColor->g, transparentColor->b), 0);
    if (!texture.loadFromImage(image))
    {
        reason = "the graphics driver refused it as a texture";
        return false;
    }
    return true;
}

void AssetManager::loadTableTexture(sf::Texture& texture, const std::string& path)
{
    std::string reason;
    if (!loadTexture(texture, path, reason))
        warnUnloaded(path, reason);
}

// The order matters in two places: the tracks must be loaded before the jukebox is made from them,
// and the map comes last because unloadMap removes each object made from the map's first one on.
bool AssetManager::loadAssets()
{
    GameObjectFactory factory;

    // Every bullet has a sprite of its own; all share the one texture.
    std::shared_ptr<sf::Sprite> bulletSprite = loadSprite(assetFiles::bullet);
    // With the bullet's picture missing this is 0 by 0, and the pool is made all the same.
    sf::Vector2f bulletSize = sizeOf(*bulletSprite->getTexture());
    for (unsigned i = 0; i < bulletPoolSize; ++i)
        factory.createBullet(bulletSize, designSize, std::make_shared<sf::Sprite>(*bulletSprite));

    for (const AssetFile& screen : assetFiles::screens)
    {
        auto texture = std::make_shared<sf::Texture>();
        storeTexture(screen.key, texture);
        loadScreenPicture(screen, *factory.createScreenPicture(screen, texture));
    }

    // The screens cannot be built without their images: a missing one stops
    // the start-up.
    if (!loadGuiTextures())
        return false;

    loadMusic();
    std::vector<std::shared_ptr<sf::Music>> tracks;
    // at() finds each key because loadMusic files a stream even when its file did not open. A
    // playlist name absent from the music table would throw.
    for (const char* key : playlist)
        tracks.push_back(music.at(key));
    factory.createJukebox(tracks, static_cast<float>(SettingsManager::getInstance()->getVolume()));

    loadSoundEffects();
    factory.createEffects(loadParticleTexture());

    return loadMap(mapPath + mapFile);
}

// The start without window or sound. The flag is set before loadMap, which then skips tilesets and
// layers and reads just the sizes of the objects' pictures. It stays set until clear.
bool AssetManager::loadWorld()
{
    withoutMedia = true;
    GameObjectFactory factory;
    sf::Vector2f bulletSize;
    std::string reason;
    // As in the window: a bullet whose picture is missing is a point.
    if (!readPictureSize(assetPath + assetFiles::bullet.file, bulletSize, reason))
        warnUnloaded(assetPath + assetFiles::bullet.file, reason);
    // The pool is as large as in loadAssets and made before the map there too, so both kinds of
    // start create the bullets and the map's objects in the same order.
    for (unsigned i = 0; i < bulletPoolSize; ++i)
        factory.createBullet(bulletSize, designSize, nullptr);
    return loadMap(mapPath + mapFile);
}

// Reads the file but takes only the width and height from it, so no pixels are decoded and the
// texture budget is not touched. On failure size keeps its old value.
bool AssetManager::readPictureSize(const std::string& path, sf::Vector2f& size, std::string& reason)
{
    std::string bytes;
    sf::Vector2u pixels;
    if (!RegularFile::read(path, PictureFile::fileSizeLimit, bytes, reason))
        return false;
    if (!PictureFile::readSize(bytes, pixels))
    {
        reason = "no picture the game can show";
        return false;
    }
    size = sf::Vector2f(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    return true;
}

std::shared_ptr<sf::Sprite> AssetManager::loadSprite(const AssetFile& image)
{
    // An image that cannot be loaded leaves its texture empty; loading goes on.
    auto texture = std::make_shared<sf::Texture>();
    storeTexture(image.key, texture);
    // The texture is filled before the sprite gets it: a new sprite takes its rectangle from the
    // texture's size at that moment, and an empty texture would leave it 0 by 0.
    loadTableTexture(*texture, assetPath + image.file);
    auto sprite = std::make_shared<sf::Sprite>();
    sprites[image.key] = sprite;
    sprite->setTexture(*texture, false);
    return sprite;
}

// Sets up a full-screen picture from its header alone and gives the sprite its rectangle, scale
// and place. Only the picture of the first screen starts, or takes over, a decoding here.
void AssetManager::loadScreenPicture(const AssetFile& screen, PictureComponent& picture)
{
    auto sprite = std::make_shared<sf::Sprite>();
    sprites[screen.key] = sprite;
    sprite->setTexture(*picture.texture, false);

    picture.loadFile(assetPath + screen.file);
    // Only the header is read now; a picture whose body is broken is
    // reported when it is first shown.
    if (picture.getSize().x == 0)
        warnUnloaded(assetPath + screen.file, reasonFor(assetPath + screen.file));
    // Decoding a full-screen picture is most of the start-up; only the
    // first screen's is needed for the first frame.
    if (std::string(screen.key) == firstScreen.key)
    {
        EarlyDecoding& early = earlyDecoding();
        // The early decoding read from the default folder; with another asset folder the paths
        // differ and its image must not be shown.
        const bool sameFile = early.path == assetPath + screen.file;
        if (sameFile && early.finished)
        {
            // Someone already took the image out of its future. A promise that is fulfilled at
            // once turns it back into one, so the picture can adopt it just like a decoding still
            // running.
            std::promise<sf::Image> ready;
            ready.set_value(std::move(early.decoded));
            picture.adoptDecoding(ready.get_future());
        }
        else if (sameFile && early.image.valid())
            picture.adoptDecoding(std::move(early.image));
        else
            picture.decodeAhead();
        // If an unused decoding of another file still runs, this waits for it. From here on
        // firstScreenPicture gives an empty image.
        early = EarlyDecoding();
    }
    sf::Vector2u pixels = picture.getSize();
    // The texture was still empty when the sprite got it, so the rectangle has to be set by hand
    // from the size in the header.
    sprite->setTextureRect(sf::IntRect(0, 0, static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    picture.setSprite(sprite);
    sf::Vector2f size(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    // A picture that failed to load stays unscaled rather than infinite.
    if (size.x > 0 && size.y > 0)
        sprite->setScale(designSize.x / size.x, designSize.y / size.y);
    sprite->setPosition(designCentre);
}

bool AssetManager::loadGuiTextures()
{
    for (const AssetFile& image : assetFiles::guiTextures)
    {
        auto texture = std::make_shared<gui::Texture>();
        guiTextures[image.key] = texture;
        std::string path = assetPath + image.file;
        sf::Image pixels;
        std::string reason;
        // An empty reason afterwards means that reading went well and the texture itself was
        // refused, which is how the message below tells the two failures apart.
        if (!readPicture(path, pixels, reason) || !texture->load(pixels, path, {}, gui::Texture::defaultSmooth))
        {
            Debug::log<AssetManager>("Couldn't load GUI texture at: " + path + ": " +
                                         (reason.empty() ? "the graphics driver refused it as a texture" : reason),
                                     LogLevel::Error);
            return false;
        }
    }
    return true;
}

void AssetManager::loadMusic()
{
    for (const AssetFile& track : assetFiles::music)
    {
        auto stream = std::make_shared<sf::Music>();
        // Filed before the opening, so that the playlist finds the track even if its file is
        // missing.
        music[track.key] = stream;
        if (!stream->openFromFile(assetPath + track.file))
            warnUnloaded(assetPath + track.file, reasonFor(assetPath + track.file));
    }
}

void AssetManager::loadSoundEffects()
{
    // A missing effect is only a silent one: the game plays on without it.
    SoundManager* sounds = SoundManager::getInstance();
    for (const EffectFile& effect : soundEffectFiles)
    {
        auto buffer = std::make_shared<sf::SoundBuffer>();
        std::string path = assetPath + effect.file.file;
        if (!buffer->loadFromFile(path))
        {
            Debug::log<AssetManager>("Couldn't load sound effect at: " + path, LogLevel::Warning);
            // Nothing is handed to the sound manager for this effect, and the remaining ones still
            // load.
            continue;
        }
        soundBuffers[effect.file.key] = buffer;
        sounds->setBuffer(effect.effect, buffer);
    }
    sounds->setVolume(static_cast<float>(SettingsManager::getInstance()->getEffects()));
}

std::shared_ptr<sf::Texture> AssetManager::loadParticleTexture()
{
    auto texture = std::make_shared<sf::Texture>();
    storeTexture(assetFiles::particle.key, texture);
    loadTableTexture(*texture, assetPath + assetFiles::particle.file);
    texture->setSmooth(true);
    return texture;
}

// Reads and parses the map, works out its placement, then builds tilesets, layers and objects in
// that order. False may leave a map half built; unloadMap can take that away, as the marks are set
// before the building starts.
bool AssetManager::loadMap(const std::string& path)
{
    // The string ends with the zero the reader needs.
    std::string text;
    std::string problem;
    if (!RegularFile::read(path, mapSizeLimit, text, problem))
    {
        Debug::log<AssetManager>("Couldn't load map at: " + problem, LogLevel::Error);
        return false;
    }
    // Tileset and template files are found next to the map.
    std::string::size_type slash = path.rfind('/');
    // "assets/Maps/ring.tmx" gives "assets/Maps/", with the slash, so file names can be added
    // directly; a bare file name gives an empty folder.
    std::string mapDirectory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::unique_ptr<TmxMap> map = parseTmx(text.data(), mapDirectory, problem);
    // The text may be megabytes long and is let go before the pictures load. Nothing in the parsed
    // map may point into it after this.
    text = std::string();
    if (!map)
        return failMap(path, problem);

    Debug::log<AssetManager>("Loading tilemap with size: " + std::to_string(map->width) + ", " +
                                 std::to_string(map->height) + " and tile size: " + std::to_string(map->tileWidth) +
                                 ", " + std::to_string(map->tileHeight),
                             LogLevel::Info);

    // Layers and objects both go through this placement, so it has to be known before either is
    // built. The sides are turned into floats before they are multiplied, which keeps huge maps
    // from overflowing an int.
    mapPlacement = placeMap(sf::Vector2f(static_cast<float>(map->width) * static_cast<float>(map->tileWidth),
                                         static_cast<float>(map->height) * static_cast<float>(map->tileHeight)),
                            sf::Vector2f(static_cast<float>(map->tileWidth), static_cast<float>(map->tileHeight)));
    // These marks are taken before the map adds its first object or texture. mapLoaded is set now
    // and not at the end, so that a load that fails halfway can be undone too.
    firstMapObject = GameObjectManager::getInstance()->objects.size();
    bytesBeforeMap = textureBytes;
    mapLoaded = true;

    // The number of layers named "Background" is handed to the layer builder and to the players,
    // whose places in the drawing order depend on it.
    int backgroundLayerCount = 0;
    for (const TmxLayer& layer : map->layers)
    {
        if (layer.name == "Background")
            ++backgroundLayerCount;
    }
    // One texture per picture file of this map; a later load reads the files afresh.
    mapTextures.clear();
    if (!withoutMedia)
    {
        std::vector<TilesetImage> tilesetImages;
        // The layers need the tileset pictures, so they are not tried when a tileset fails.
        if (!loadTilesets(*map, tilesetImages) || !loadLayers(*map, path, tilesetImages, backgroundLayerCount))
            return false;
    }
    return loadObjects(*map, path, backgroundLayerCount);
}

bool AssetManager::failMap(const std::string& path, const std::string& reason)
{
    Debug::log<AssetManager>("Couldn't load map at: " + path + ": " + reason, LogLevel::Error);
    return false;
}

// Adds one entry to tilesetImages per tileset, in the map's order, so the same index fits both
// lists. The first picture that cannot be loaded ends the map's loading.
bool AssetManager::loadTilesets(const TmxMap& map, std::vector<TilesetImage>& tilesetImages)
{
    // One texture per tileset, found by its place in the map: two tilesets
    // may well share a name.
    for (const TmxTileset& tileset : map.tilesets)
    {
        // A tileset without an image of its own is a collection, in which each tile brings a
        // separate picture.
        const bool collection = tileset.imageSource.empty();
        Debug::log<AssetManager>("Loading tileset: " + tileset.name + ", filename: " +
                                     (collection ? std::to_string(tileset.tileImages.size()) + " pictures of its own"
                                                 : tileset.imageSource) +
                                     ", tile size: " + std::to_string(tileset.tileWidth) + ", " +
                                     std::to_string(tileset.tileHeight),
                                 LogLevel::Info);
        TilesetImage image;
        if (collection)
        {
            for (const TmxTileImage& tile : tileset.tileImages)
            {
                auto texture = loadMapTexture(mapImagePath(tile.source),
                                              tile.hasTransparentColor ? &tile.transparentColor : nullptr);
                if (!texture)
                    return false;
                // The tile's id keeps the pictures of a collection apart: tile 3 of "trees" is
                // stored as "trees#3".
                storeTexture(tileset.name + "#" + std::to_string(tile.id), texture);
                image.tiles.push_back({tile.id, texture, texture->getSize()});
            }
        }
        else
        {
            image.texture = loadMapTexture(mapImagePath(tileset.imageSource),
                                           tileset.hasTransparentColor ? &tileset.transparentColor : nullptr);
            if (!image.texture)
                return false;
            image.size = image.texture->getSize();
            storeTexture(tileset.name, image.texture);
        }
        tilesetImages.push_back(std::move(image));
    }
    return true;
}

std::string AssetManager::mapImagePath(const std::string& source) const
{
    // A tileset file may name its image by an absolute path.
    return !source.empty() && source[0] == '/' ? source : mapPath + source;
}

// Gives the same texture for the same file and transparent colour, so a picture used many times is
// decoded and booked once. The device and inode numbers identify the file, which also matches two
// different paths to it. Null means the load failed and was logged.
std::shared_ptr<sf::Texture> AssetManager::loadMapTexture(const std::string& imagePath,
                                                          const TmxColor* transparentColor)
{
    struct stat status{};
    const bool identified = stat(imagePath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    // The same file keyed out by another colour is another texture.
    const long long keyedOut =
        transparentColor ? (static_cast<long long>(transparentColor->r) << 16 | transparentColor->g << 8 |
                            transparentColor->b)
                         : -1;
    // The colour is packed into one number: red 255, green 0, blue 128 gives 16711808. No colour
    // gives -1, which stands for none. If stat failed, this key is not used.
    const MapTextureKey identity(status.st_dev, status.st_ino, keyedOut);
    if (identified)
    {
        auto known = mapTextures.find(identity);
        if (known != mapTextures.end())
            return known->second;
    }

    auto texture = std::make_shared<sf::Texture>();
    std::string reason;
    if (!loadTexture(*texture, imagePath, reason, transparentColor))
    {
        Debug::log<AssetManager>("Couldn't load texture at: " + imagePath + ": " + reason, LogLevel::Error);
        return nullptr;
    }
    if (identified)
        mapTextures.emplace(identity, texture);
    return texture;
}

// Goes through the map's drawing order and makes objects for tile layers, object groups and image
// layers, each moved and scaled to the map's placement. Only an image layer whose picture fails
// makes it return false; cells without a tile and text objects are counted and logged.
bool AssetManager::loadLayers(const TmxMap& map, const std::string& path,
                              const std::vector<TilesetImage>& tilesetImages, int backgroundLayerCount)
{
    GameObjectFactory factory;
    // A map fitted to the design: its pictures moved and scaled with it.
    const MapPlacement placement = mapPlacement;
    const bool moved = placement.scale != 1 || placement.offset != sf::Vector2f();
    auto place = [&placement](sf::Sprite& sprite) {
        sprite.setPosition(placement.apply(sprite.getPosition()));
        // This multiplies the scale the sprite already has, where setScale would wipe out what the
        // layer builder set.
        sprite.scale(placement.scale, placement.scale);
    };
    auto placeLayer = [&](BuiltLayer& built) {
        if (!moved)
            return;
        for (const auto& tile : built.tiles)
            place(*tile);
        for (AnimatedTile& animated : built.animated)
        {
            // Each frame is a sprite of its own, so all of them have to be moved, not just the one
            // showing first.
            for (sf::Sprite& frame : animated.frames)
                place(frame);
        }
    };
    // The animated tiles right after the still ones: drawn over them.
    auto createAnimated = [&factory](BuiltLayer& built) {
        if (!built.animated.empty() && (built.type & (ObjectType::Background | ObjectType::Foreground)))
            factory.createAnimatedTiles(built.type, std::move(built.animated), built.drawOrder);
    };
    // Unlike a tile layer, an object group makes no layer object when it has no still tiles on
    // this side of the players.
    auto createObjects = [&](BuiltLayer& built) {
        placeLayer(built);
        if (!built.tiles.empty())
            factory.createLayer(built.type, std::move(built.tiles), built.drawOrder);
        createAnimated(built);
    };
    if (map.hasBackgroundColor)
    {
        // Under everything the map draws, over the whole map.
        auto background = std::make_shared<sf::Sprite>();
        // The size is in the map's own pixels; the placement's scale and offset are set below
        // because this sprite does not pass through place.
        background->setTextureRect(sf::IntRect(0, 0, map.width * map.tileWidth, map.height * map.tileHeight));
        const TmxColor& color = map.backgroundColor;
        background->setColor(sf::Color(color.r, color.g, color.b, color.a));
        background->setPosition(mapPlacement.offset);
        background->setScale(mapPlacement.scale, mapPlacement.scale);
        factory.createLayer(ObjectType::Play | ObjectType::Background, {background}, 0);
    }

    // Counted over the whole map, so that a broken map logs one line instead of one per cell.
    std::size_t unmatchedCells = 0;
    std::size_t textObjects = 0;
    for (std::size_t drawn = 0; drawn < map.drawingOrder.size(); ++drawn)
    {
        const TmxDrawnLayer& entry = map.drawingOrder[drawn];
        if (entry.kind == TmxDrawnLayer::Kind::Tiles)
        {
            const TmxLayer& layer = map.layers[entry.index];
            Debug::log<AssetManager>("Loading layer: " + layer.name + " with width: " + std::to_string(layer.width) +
                                         " and height: " + std::to_string(layer.height),
                                     LogLevel::Info);
            // This call takes the index within the map's tile layers, while buildObjects and
            // loadImageLayer take the place in the drawing order.
            BuiltLayer built = LayerBuilder::build(map, entry.index, backgroundLayerCount, tilesetImages);
            unmatchedCells += built.unmatchedCells;
            placeLayer(built);
            factory.createLayer(built.type, std::move(built.tiles), built.drawOrder);
            createAnimated(built);
        }
        else if (entry.kind == TmxDrawnLayer::Kind::Objects)
        {
            // One group can hold objects on both sides of the players, so it is built as two parts
            // with drawing orders of their own.
            BuiltObjects built = LayerBuilder::buildObjects(map, drawn, backgroundLayerCount, tilesetImages);
            unmatchedCells += built.below.unmatchedCells + built.above.unmatchedCells;
            textObjects += built.textObjects;
            createObjects(built.below);
            createObjects(built.above);
        }
        else if (!loadImageLayer(map, drawn, backgroundLayerCount))
        {
            return false;
        }
    }
    if (unmatchedCells > 0)
        Debug::log<AssetManager>(std::to_string(unmatchedCells) + " tile ids of " + path +
                                     " match no tile of any tileset; those cells stay empty",
                                 LogLevel::Warning);
    if (textObjects > 0)
        Debug::log<AssetManager>(std::to_string(textObjects) + " text objects of " + path + " are not drawn",
                                 LogLevel::Warning);
    return true;
}

// Makes one sprite of an image layer. A hidden layer or one without a picture is skipped and
// counts as success.
bool AssetManager::loadImageLayer(const TmxMap& map, std::size_t drawn, int backgroundLayerCount)
{
    const TmxImageLayer& layer = map.imageLayers[map.drawingOrder[drawn].index];
    if (!layer.visible || layer.imageSource.empty())
        return true;
    auto texture =
        loadMapTexture(mapImagePath(layer.imageSource), layer.hasTransparentColor ? &layer.transparentColor : nullptr);
    if (!texture)
        return false;
    storeTexture("ImageLayer " + layer.name, texture);
    auto sprite = std::make_shared<sf::Sprite>(*texture);
    // A repeated picture covers the whole map along that side, in step with
    // its offset.
    sf::Vector2f position(layer.offsetX, layer.offsetY);
    sf::IntRect rect = sprite->getTextureRect();
    if (layer.repeatX)
    {
        position.x = 0;
        // With an offset of 10 the rectangle starts at -10, so the picture's first column falls on
        // 10 and its repeats fill the map from 0. Rounding down treats negative offsets alike:
        // -0.5 gives a start of 1.
        rect.left = -static_cast<int>(std::floor(layer.offsetX));
        rect.width = map.width * map.tileWidth;
    }
    if (layer.repeatY)
    {
        position.y = 0;
        rect.top = -static_cast<int>(std::floor(layer.offsetY));
        rect.height = map.height * map.tileHeight;
    }
    // The rectangle now reaches beyond the picture, and without this the edge pixels would be
    // smeared over the rest. The texture may be shared with other users of the same file.
    if (layer.repeatX || layer.repeatY)
        texture->setRepeated(true);
    sprite->setTextureRect(rect);
    sprite->setPosition(mapPlacement.apply(position));
    sprite->setScale(mapPlacement.scale, mapPlacement.scale);
    const sf::Color color = LayerBuilder::colorOf(layer.tint, layer.opacity);
    if (color != sf::Color::White)
        sprite->setColor(color);
    const bool above = LayerBuilder::liesAbovePlayers(layer.properties, {}, layer.name);
    GameObjectFactory factory;
    factory.createLayer(ObjectType::Play | (above ? ObjectType::Foreground : ObjectType::Background), {sprite},
                        LayerBuilder::drawOrderBetweenLayers(map, drawn, above, backgroundLayerCount));
    return true;
}

// Makes players, blockers and spawners from the map's objects. Objects of other types make
// nothing, but their properties are still read, so a bad number or picture there fails the map
// too.
bool AssetManager::loadObjects(const TmxMap& map, const std::string& path, int backgroundLayerCount)
{
    GameObjectFactory factory;
    // A number set beforehand wins over the settings, and the number found here stays for later
    // maps until clear.
    if (players == 0)
        players = SettingsManager::getInstance()->getPlayers();
    // Keeps objects of one name apart: two called "crate" store their pictures as "crate0" and
    // "crate1".
    unsigned textureCounter = 0;
    std::string problem;
    // The groups' names and visibility are not consulted: hidden groups count.
    for (const TmxObjectGroup& group : map.objectGroups)
    {
        for (const TmxObject& object : group.objects)
        {
            PlacedObject placed;
            for (const TmxProperty& property : object.properties)
            {
                if (property.name == "Texture" && withoutMedia)
                {
                    std::string reason;
                    // A picture that cannot be read fails the map here as it does with a window,
                    // so both starts accept the same objects' pictures or none.
                    if (!readPictureSize(assetPath + property.value, placed.size, reason))
                        return failMap(path, assetPath + property.value + ": " + reason);
                    placed.hasPicture = true;
                }
                else if (property.name == "Texture")
                {
                    auto texture = loadMapTexture(assetPath + property.value, nullptr);
                    if (!texture)
                        return false;
                    std::string key = object.name + std::to_string(textureCounter);
                    ++textureCounter;
                    placed.size = sizeOf(*texture);
                    storeTexture(key, texture);
                    placed.sprite = std::make_shared<sf::Sprite>();
                    placed.sprite->setTexture(*texture, false);
                    sprites[key] = placed.sprite;
                    placed.hasPicture = true;
                }
                else if (!readObjectNumber(object, property, placed, problem))
                {
                    return failMap(path, problem);
                }
            }

            // The editor shows a group's objects moved by the group's offset.
            const sf::Vector2f position = mapPlacement.apply(sf::Vector2f(
                static_cast<float>(object.x) + group.offsetX, static_cast<float>(object.y) + group.offsetY));
            // The size handed to the player's body and the sprite's scale use the same factor, so
            // what is seen and what collides stay alike.
            placed.size *= mapPlacement.scale;
            if (placed.sprite)
                placed.sprite->setScale(mapPlacement.scale, mapPlacement.scale);
            if (object.type == "Player")
            {
                // This and the picture are checked before the seat is compared, so a faulty player
                // fails the map even if the game has no seat for it.
                if (placed.playerId == -1)
                {
                    Debug::log<AssetManager>("Player ID not set for player!", LogLevel::Error);
                    return false;
                }
                if (!placed.hasPicture)
                    return failMap(path, "player \"" + object.name + "\" has no \"Texture\" property");
                // Compared unsigned: a negative id is a very large slot and is never created.
                if (static_cast<unsigned>(placed.playerId) < players)
                    factory.createPlayer(position, placed.size, placed.playerId, playerSpeed, backgroundLayerCount,
                                         placed.sprite ? std::make_shared<sf::Sprite>(*placed.sprite) : nullptr);
                else
                    Debug::log<AssetManager>("Player \"" + object.name + "\" with PlayerID " +
                                                 std::to_string(placed.playerId) + " left out: the game seats " +
                                                 std::to_string(players) + " players",
                                             LogLevel::Warning);
            }
            else if (object.type == "Blocker" && object.gid != 0)
            {
                // A tile object blocks where its picture shows.
                const sf::FloatRect bounds = LayerBuilder::tileObjectBounds(map, object, group);
                // The bounds are worked out from the group as well, so its offset is already in
                // them and position is not used. The editor anchors a tile object at its bottom
                // left corner, while a plain rectangle starts at its top left.
                factory.createBlocker(mapPlacement.apply(sf::Vector2f(bounds.left, bounds.top)),
                                      sf::Vector2f(bounds.width, bounds.height) * mapPlacement.scale);
            }
            else if (object.type == "Blocker")
            {
                factory.createBlocker(position, sf::Vector2f(static_cast<float>(object.width),
                                                             static_cast<float>(object.height)) *
                                                    mapPlacement.scale);
            }
            else if (object.type == "Spawner")
            {
                factory.createSpawner(position, placed.facing, placed.fullAngle);
            }
        }
    }
    // Missing places are not a failure: the game goes on with the players that were made.
    const std::size_t built = GameObjectManager::getInstance()->players.size();
    if (built < players)
        Debug::log<AssetManager>("The map " + path + " has " + std::to_string(built) + " of the " +
                                     std::to_string(players) + " players' places: it is played with " +
                                     std::to_string(built),
                                 LogLevel::Warning);
    return true;
}

// Shrinks a map that is too large for the design, without changing its proportions, and centres it
// on a side where it is smaller. Maps are never enlarged.
AssetManager::MapPlacement AssetManager::placeMap(sf::Vector2f mapSize, sf::Vector2f tileSize)
{
    MapPlacement placement;
    // An overhang of less than one tile is let be. With a design 1000 wide and tiles of 32, a map
    // 1020 wide keeps its scale, while one 2000 wide is halved.
    const bool wider = mapSize.x - designSize.x >= tileSize.x;
    const bool taller = mapSize.y - designSize.y >= tileSize.y;
    if (wider)
        placement.scale = designSize.x / mapSize.x;
    if (taller)
        placement.scale = std::min(placement.scale, designSize.y / mapSize.y);
    const sf::Vector2f shown = mapSize * placement.scale;
    // For a design of 1000 x 800, a map of 2000 x 1000 is shown at 1000 x 500 and moves down by
    // 150. A side that still overhangs starts at 0 and runs past the far edge.
    placement.offset.x = shown.x < designSize.x ? (designSize.x - shown.x) / 2 : 0;
    placement.offset.y = shown.y < designSize.y ? (designSize.y - shown.y) / 2 : 0;
    return placement;
}

// Takes the map's objects out of the render, physics, update and player lists, and then out of the
// registry. Without a loaded map it does nothing. It must not run while one of those lists is
// being walked, since it erases from them.
void AssetManager::unloadMap()
{
    if (!mapLoaded)
        return;
    mapLoaded = false;
    GameObjectManager& registry = *GameObjectManager::getInstance();
    // The registry may have been emptied since the load. Without this limit the resize below would
    // add null objects instead of removing some.
    if (firstMapObject > registry.objects.size())
        firstMapObject = registry.objects.size();
    // Bare pointers serve for comparing; the registry keeps the objects alive until all the lists
    // have been gone through.
    std::set<const GameObject*> leaving;
    for (std::size_t i = firstMapObject; i < registry.objects.size(); ++i)
        leaving.insert(registry.objects[i].get());
    // The render and physics lists hold components, which are judged by their owner; the update
    // and player lists hold the objects themselves and use gone.
    const auto left = [&leaving](const auto& entry) { return leaving.count(entry->owner.get()) > 0; };
    const auto gone = [&leaving](const auto& object) { return leaving.count(object.get()) > 0; };

    RenderManager& render = *RenderManager::getInstance();
    render.drawList.erase(std::remove_if(render.drawList.begin(), render.drawList.end(), left), render.drawList.end());
    render.outlineList.erase(std::remove_if(render.outlineList.begin(), render.outlineList.end(), left),
                             render.outlineList.end());
    PhysicsManager& physics = *PhysicsManager::getInstance();
    physics.bodies.erase(std::remove_if(physics.bodies.begin(), physics.bodies.end(), left), physics.bodies.end());
    // Remembered contacts may concern bodies that have just left the list.
    physics.forgetContacts();
    UpdateManager& updates = *UpdateManager::getInstance();
    updates.objects.erase(std::remove_if(updates.objects.begin(), updates.objects.end(), gone), updates.objects.end());
    registry.players.erase(std::remove_if(registry.players.begin(), registry.players.end(), gone),
                           registry.players.end());
    // Objects and their components hold each other.
    for (std::size_t i = firstMapObject; i < registry.objects.size(); ++i)
        registry.objects[i]->components.clear();
    registry.objects.resize(firstMapObject);

    mapTextures.clear();
    // The count returns to its value before the map, so the next one starts with the same budget.
    textureBytes = bytesBeforeMap;
    mapPlacement = MapPlacement();
}
