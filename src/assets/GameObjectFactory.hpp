#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class GameObject;
class GameObjectManager;
class PhysicsManager;
class PictureComponent;
class RenderManager;
class RigidBodyComponent;
class SpriteComponent;
class UpdateManager;
struct AnimatedTile;
struct AssetFile;

namespace sf
{
class Music;
class Sprite;
class Texture;
} // namespace sf

// Assembles the objects the world is made of and hands them and their
// components to the managers. Used only while loading.
class GameObjectFactory
{
public:
    // The bullets' draw order: above every layer of the usual maps.
    static constexpr int bulletDrawOrder = 10;
    // Sparks over everything that moves, and the dash gauges over the sparks.
    static constexpr int particleDrawOrder = 11;
    static constexpr int dashGaugeDrawOrder = 12;
    static constexpr float bulletSpeed = 1000.0f;
    static constexpr float playerMass = 0.25f;
    static constexpr float bulletMass = 1.0f;
    // Walls never move: their inverse mass is about 1e-30.
    static constexpr float blockerMass = 1e30f;

    GameObjectFactory();

    // `size` is the player image's size; only its x is used, for the radius.
    // Without a sprite (a world built without pictures) a player or a bullet
    // is not drawn.
    void createPlayer(const sf::Vector2f& position, const sf::Vector2f& size, int playerId, float speed, int drawOrder,
                      std::shared_ptr<sf::Sprite> sprite);
    // One more bullet of the physics pass's pool, parked and off, and the
    // object that shows it; `bounds` is the play area.
    void createBullet(const sf::Vector2f& size, const sf::Vector2f& bounds, std::shared_ptr<sf::Sprite> sprite);
    void createSpawner(const sf::Vector2f& position, const sf::Vector2f& facing, float fullAngle);
    void createBlocker(const sf::Vector2f& position, const sf::Vector2f& size);
    // `type` must hold ObjectType::Background or ObjectType::Foreground;
    // any other layer is refused with a warning.
    void createLayer(int type, std::vector<std::shared_ptr<sf::Sprite>> tiles, int drawOrder);
    // Tiles of a layer that change over time, drawn at `drawOrder` after
    // anything made before at the same order; `type` as for createLayer.
    void createAnimatedTiles(int type, std::vector<AnimatedTile> tiles, int drawOrder);
    // A full-screen picture showing `texture`, for the loader to fill; only
    // the main menu's counts as a menu object.
    std::shared_ptr<PictureComponent> createScreenPicture(const AssetFile& screen,
                                                          std::shared_ptr<sf::Texture> texture);
    // The "Jukebox": the music, playing `tracks` in turn, looping.
    void createJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks, float volume);
    // The "Effects" object: the particles and the players' dash gauges.
    void createEffects(std::shared_ptr<sf::Texture> particleTexture);

    GameObjectManager* gameObjectManager;
    PhysicsManager* physicsManager;
    RenderManager* renderManager;
    UpdateManager* updateManager;

private:
    // The sprite's component, first of the object's; none without a sprite.
    std::shared_ptr<SpriteComponent> addSprite(const std::shared_ptr<GameObject>& object, int drawOrder,
                                               std::shared_ptr<sf::Sprite> sprite);
    // A moving object goes to every list: the registry, the draw list (when
    // drawn), the outlines, the update list and the physics pass.
    void registerMovingObject(const std::shared_ptr<GameObject>& object,
                              const std::shared_ptr<SpriteComponent>& spriteComponent,
                              const std::shared_ptr<RigidBodyComponent>& body);
};
