#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <tuple>
#include <utility>
#include <vector>

class Game;
class PictureComponent;
struct AssetFile;
struct TilesetImage;
struct TmxColor;
struct TmxMap;

namespace gui
{
class Texture;
}

namespace sf
{
class Image;
class Music;
class SoundBuffer;
class Sprite;
class Texture;
} // namespace sf

// Owns every image, sprite and music stream of the game under a string key,
// and builds every object of the game once, during start-up.
class AssetManager
{
public:
    static constexpr unsigned bulletPoolSize = 2000;
    static constexpr const char* defaultAssetPath = "../assets/";
    // Every screen is laid out for this size.
    // Player sprites are drawn at the number of background layers, on speed 500.
    static constexpr float playerSpeed = 500.0f;

    // All textures made from picture files together may take this much
    // memory (four times their pixels): a map that needs more is refused.
    static constexpr std::size_t textureBudget = 256u << 20;

    static AssetManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // Starts decoding the first screen's picture from the default asset
    // folder on a thread of its own, without making the instance: loading
    // the graphics driver takes about as long as decoding that picture, and
    // both stand between the start and the first frame. loadAssets uses the
    // result when it loads that same file.
    static void decodeFirstScreenAhead();
    // That picture, waiting for its decoding if need be; an empty image when
    // none was started or the file did not decode. It stays for loadAssets.
    static const sf::Image& firstScreenPicture();

    // Loads everything and builds every object; false when a step failed
    // (it has logged why).
    bool init(Game& game);
    // Throws std::out_of_range for a key that is not in the table.
    std::shared_ptr<gui::Texture> getGuiTexture(const std::string& key);

    bool loadAssets();
    // The world alone, as a game without a window plays it: the pooled
    // bullets and the map's players, spawners and blockers, each sized by
    // its picture's header. No picture is decoded, and no texture, sound,
    // music, screen or tile layer is made, so no display, audio device or
    // graphics driver is needed. False when the map cannot be built.
    bool loadWorld();
    // Builds the tileset textures, tile layers, players, spawners and blockers
    // of the map at `path`. A bad map logs one error and gives false; what was
    // built before the failure stays.
    bool loadMap(const std::string& path);
    // Lets go of everything loadMap built, so that another map can be loaded
    // in its place: its objects leave every manager.
    void unloadMap();

    // Where a map's pixels go in the design: a map larger than the design is
    // scaled down to fit, keeping its aspect, and one smaller is centred. A
    // map that overshoots the design by less than one tile fills it from the
    // top left unscaled, as whole tiles must.
    struct MapPlacement
    {
        float scale = 1;
        sf::Vector2f offset;
        sf::Vector2f apply(sf::Vector2f mapPoint) const { return offset + mapPoint * scale; }
    };
    static MapPlacement placeMap(sf::Vector2f mapSize, sf::Vector2f tileSize);
    // The placement of the map loaded last.
    MapPlacement mapPlacement;

    // Relative to the working directory; tests point it elsewhere (and
    // mapPath with it).
    std::string assetPath = defaultAssetPath;
    std::string mapPath = assetPath + "Maps/";
    // The map in mapPath the world is built from.
    std::string mapFile;
    // The world's players: the settings' number unless set before loading
    // (a replay's); loading sets it to the number it used.
    unsigned players = 0;
    std::unordered_map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<gui::Texture>> guiTextures;
    // Each bound to the texture of the same key.
    std::unordered_map<std::string, std::shared_ptr<sf::Sprite>> sprites;
    std::unordered_map<std::string, std::shared_ptr<sf::Music>> music;
    // The sound effects that could be loaded, also handed to the SoundManager.
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> soundBuffers;
    Game* game = nullptr;
    // What the textures made from picture files take, in bytes.
    std::size_t textureBytes = 0;
    // Set by loadWorld: the map's pictures give sizes only.
    bool withoutMedia = false;

private:
    AssetManager();

    // The picture at `path`, counted against the texture budget; false with
    // the reason when it is no picture the game can show or would go over
    // the budget.
    bool readPicture(const std::string& path, sf::Image& image, std::string& reason);
    // Pixels of `transparentColor`, when given, become see-through.
    bool loadTexture(sf::Texture& texture, const std::string& path, std::string& reason,
                     const TmxColor* transparentColor = nullptr);
    // The width and height the picture's header gives; false with the
    // reason when the file cannot be read or is no picture.
    static bool readPictureSize(const std::string& path, sf::Vector2f& size, std::string& reason);
    // A picture of the asset table that fails leaves its texture empty, with a warning.
    void loadTableTexture(sf::Texture& texture, const std::string& path);

    // Files the texture under `key`. A sprite does not own its texture, so a
    // texture that a later entry of the same key displaces is kept alive.
    void storeTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);
    // The parts of loadAssets that load; the objects are built by the
    // factory. An image that cannot be loaded leaves its texture empty, with
    // a warning.
    std::shared_ptr<sf::Sprite> loadSprite(const AssetFile& image);
    // Fills a screen's picture from its file and scales it to the design.
    void loadScreenPicture(const AssetFile& screen, PictureComponent& picture);
    // False, with an error, at the first image that cannot be loaded.
    bool loadGuiTextures();
    // Each track that cannot be opened is one warning and a silent track.
    void loadMusic();
    // Each missing file is one warning and a silent effect.
    void loadSoundEffects();
    std::shared_ptr<sf::Texture> loadParticleTexture();

    // The parts of loadMap, by what they read; each logs its own failure.
    static bool failMap(const std::string& path, const std::string& reason);
    bool loadTilesets(const TmxMap& map, std::vector<TilesetImage>& tilesetImages);
    // A picture the map names, relative to the map's folder unless absolute.
    std::string mapImagePath(const std::string& source) const;
    // The texture of a picture the map names: one per file and see-through
    // colour, however many tilesets, layers and objects name it. Null after
    // logging why it failed.
    std::shared_ptr<sf::Texture> loadMapTexture(const std::string& imagePath, const TmxColor* transparentColor);
    // The map's background, tile layers, tile objects and image layers in
    // the editor's order; false after logging a picture that failed.
    bool loadLayers(const TmxMap& map, const std::string& path, const std::vector<TilesetImage>& tilesetImages,
                    int backgroundLayerCount);
    bool loadImageLayer(const TmxMap& map, std::size_t drawn, int backgroundLayerCount);
    bool loadObjects(const TmxMap& map, const std::string& path, int backgroundLayerCount);

    std::vector<std::shared_ptr<sf::Texture>> displacedTextures;
    // Where the map's objects begin in the object registry, and what the
    // textures took before the map: unloadMap goes back to both.
    std::size_t firstMapObject = 0;
    std::size_t bytesBeforeMap = 0;
    bool mapLoaded = false;
    // The pictures of the map being loaded, by device and inode: two paths
    // to one file are one texture.
    // Device, inode and the colour keyed out (-1 for none).
    using MapTextureKey = std::tuple<unsigned long long, unsigned long long, long long>;
    std::map<MapTextureKey, std::shared_ptr<sf::Texture>> mapTextures;
};
