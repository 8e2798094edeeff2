/*
 * Builds the game's objects out of components and hands them to the managers. A create call makes
 * a GameObject, attaches its components and then registers it. The object manager gets each object
 * made, while the update, draw, outline and physics lists get only those of a kind that needs
 * them. The factory keeps nothing it builds: its only state is the four manager pointers, so what
 * a call registers, and in the case of a screen picture returns, is its whole result.
 */
#include "assets/GameObjectFactory.hpp"

#include "assets/AssetFiles.hpp"
#include "core/Debug.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gameplay/DashGaugeComponent.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/AnimatedTilesComponent.hpp"
#include "render/LayerComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteComponent.hpp"

#include <string>

#include <utility>

// The managers are fetched once here and held as plain pointers, which the create calls use
// without testing them for null, so they must exist before a factory is made.
GameObjectFactory::GameObjectFactory()
    : gameObjectManager(GameObjectManager::getInstance()), physicsManager(PhysicsManager::getInstance()),
      renderManager(RenderManager::getInstance()), updateManager(UpdateManager::getInstance())
{
}

// The player is the one object that goes through registerMovingObject. `playerId` must not be
// negative, since the cast to unsigned would turn -1 into a huge number.
void GameObjectFactory::createPlayer(const sf::Vector2f& position, const sf::Vector2f& size, int playerId, float speed,
                                     int drawOrder, std::shared_ptr<sf::Sprite> sprite)
{
    auto object = std::make_shared<GameObject>("Player", ObjectType::Play | ObjectType::Player, position);

    auto spriteComponent = addSprite(object, drawOrder, std::move(sprite));
    // The controller finds the body itself when it is initialised.
    auto controller = std::make_shared<PlayerController>(object, static_cast<unsigned>(playerId), speed);
    // Created after the controller but before the collider, which takes the body in its
    // constructor. The controller holds no reference from here, so the body has to be added to the
    // object before the controller is initialised.
    auto body = std::make_shared<RigidBodyComponent>(object, 0.0f, playerMass);
    // The circle's radius is half the image's width: an image 64 wide gives a radius of 32,
    // whatever its height.
    auto collider = std::make_shared<CircleCollisionComponent>(false, size.x * 0.5f, object, body);
    auto score = std::make_shared<ScoreComponent>(object);

    object->addComponent(controller);
    object->addComponent(body);
    object->addComponent(collider);
    object->addComponent(score);
    // The link is made in both directions by hand: the collider got the body when it was
    // constructed, and the body learns of the collider only through this list.
    body->colliders.push_back(collider);

    registerMovingObject(object, spriteComponent, body);
}

// Unlike a player, a bullet gets no RigidBodyComponent and no collider, and so enters neither the
// body list nor the outline list. The pool's own entry, added here with a radius of half the
// image's width, stands in for them.
void GameObjectFactory::createBullet(const sf::Vector2f& size, const sf::Vector2f& bounds,
                                     std::shared_ptr<sf::Sprite> sprite)
{
    // The pool moves the bullet; its object only shows it.
    auto object = std::make_shared<GameObject>("Bullet", ObjectType::Play | ObjectType::Bullet,
                                               BulletPool::parkingPosition);
    auto spriteComponent = addSprite(object, bulletDrawOrder, std::move(sprite));

    BulletPool& bullets = physicsManager->bullets;
    bullets.add(*object, size.x * 0.5f);
    // Speed, inverse mass and bounds belong to the whole pool and not to one bullet. Each call
    // writes them again, so the bounds of the last call hold for all bullets.
    bullets.speed = bulletSpeed;
    bullets.inverseMass = 1 / bulletMass;
    bullets.bounds = bounds;

    gameObjectManager->addObject(object);
    if (spriteComponent)
        renderManager->addDrawable(spriteComponent);
    // For its sprite, which follows it between steps.
    updateManager->addObject(object);
}

// A spawner has no body and nothing to draw, so the registry and the update list are enough for
// it.
void GameObjectFactory::createSpawner(const sf::Vector2f& position, const sf::Vector2f& facing, float fullAngle)
{
    auto object = std::make_shared<GameObject>("Spawner", ObjectType::Play | ObjectType::Spawner, position);
    object->addComponent(std::make_shared<SpawnerController>(0.0f, object, facing, fullAngle));
    object->setPosition(position);

    gameObjectManager->addObject(object);
    updateManager->addObject(object);
}

// A blocker is a body with a box collider and no sprite. It enters the physics pass like a player
// does, and its enormous mass is what keeps it in place. The only thing the renderer gets is the
// body, for the outline.
void GameObjectFactory::createBlocker(const sf::Vector2f& position, const sf::Vector2f& size)
{
    auto object = std::make_shared<GameObject>("Blocker", ObjectType::Play | ObjectType::Blocker, position);

    auto body = std::make_shared<RigidBodyComponent>(object, 0.0f, blockerMass);
    // The box takes the full width and height, not halves as the circle's radius does.
    auto collider = std::make_shared<BoxCollisionComponent>(false, size.x, size.y, object, body);
    body->colliders.push_back(collider);
    object->addComponent(body);
    object->addComponent(collider);

    gameObjectManager->addObject(object);
    renderManager->outlineList.push_back(body);
    updateManager->addObject(object);
    physicsManager->bodies.push_back(body);
}

void GameObjectFactory::createLayer(int type, std::vector<std::shared_ptr<sf::Sprite>> tiles, int drawOrder)
{
    // One of the two bits is enough to pass. The test comes before anything is made, so a refused
    // layer leaves no half-registered object behind.
    if (!(type & (ObjectType::Background | ObjectType::Foreground)))
    {
        Debug::log<GameObjectFactory>("Can't create layer since it's neither foreground nor background!",
                                      LogLevel::Warning);
        return;
    }

    // Background wins when both bits are set.
    std::string name = (type & ObjectType::Background) ? "Background" : "Foreground";
    auto object = std::make_shared<GameObject>(name, type);
    auto layer = std::make_shared<LayerComponent>(drawOrder, object, std::move(tiles));
    object->addComponent(layer);

    // A plain layer is not given to the update manager, because its tiles do not change;
    // createAnimatedTiles differs in just that.
    gameObjectManager->addObject(object);
    renderManager->addDrawable(layer);
}

void GameObjectFactory::createAnimatedTiles(int type, std::vector<AnimatedTile> tiles, int drawOrder)
{
    // There is no refusal here as in createLayer: a type without the Background bit is simply
    // named Foreground, so the caller has to pass a fitting type.
    std::string name = (type & ObjectType::Background) ? "Background" : "Foreground";
    auto object = std::make_shared<GameObject>(name, type);
    auto animated = std::make_shared<AnimatedTilesComponent>(drawOrder, object, std::move(tiles));
    object->addComponent(animated);

    gameObjectManager->addObject(object);
    renderManager->addDrawable(animated);
    // Its clock runs with the world's steps.
    updateManager->addObject(object);
}

std::shared_ptr<PictureComponent> GameObjectFactory::createScreenPicture(const AssetFile& screen,
                                                                         std::shared_ptr<sf::Texture> texture)
{
    // Making a std::string of the key compares the characters and not pointers. Any other screen
    // gets type 0, which has no ObjectType bit set and so matches no test for one.
    int type = std::string(screen.key) == assetFiles::mainMenuScreen.key ? ObjectType::Menu : 0;
    auto object = std::make_shared<GameObject>(screen.key, type);
    auto picture = std::make_shared<PictureComponent>(0, object, std::move(texture));
    object->addComponent(picture);
    renderManager->addDrawable(picture);
    gameObjectManager->addObject(object);
    // The picture is already registered at this point; the caller gets it as well so that it can
    // go on changing it.
    return picture;
}

void GameObjectFactory::createJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks, float volume)
{
    // With both bits set, the jukebox matches a test for menu objects as well as one for play
    // objects.
    auto jukebox = std::make_shared<GameObject>("Jukebox", ObjectType::Menu | ObjectType::Play);
    auto audio = std::make_shared<AudioComponent>(jukebox);
    for (const auto& track : tracks)
        audio->addTrack(track);
    audio->setVolume(volume);
    audio->setLoop(true);
    jukebox->addComponent(audio);
    gameObjectManager->addObject(jukebox);
    updateManager->addObject(jukebox);
}

void GameObjectFactory::createEffects(std::shared_ptr<sf::Texture> particleTexture)
{
    // Switched on with the other play objects when a game starts.
    auto effects = std::make_shared<GameObject>(ParticleComponent::effectsObjectName, ObjectType::Play);
    auto particles = std::make_shared<ParticleComponent>(particleDrawOrder, effects, std::move(particleTexture));
    // Both components sit on one object, yet each is a drawable with an order of its own, so the
    // renderer must be given them separately below.
    auto gauges = std::make_shared<DashGaugeComponent>(dashGaugeDrawOrder, effects);
    effects->addComponent(particles);
    effects->addComponent(gauges);
    gameObjectManager->addObject(effects);
    updateManager->addObject(effects);
    renderManager->addDrawable(particles);
    renderManager->addDrawable(gauges);
}

std::shared_ptr<SpriteComponent> GameObjectFactory::addSprite(const std::shared_ptr<GameObject>& object,
                                                             int drawOrder, std::shared_ptr<sf::Sprite> sprite)
{
    // A null result tells the caller to leave out the draw list; the object itself stays usable
    // without a picture.
    if (!sprite)
        return nullptr;
    auto spriteComponent = std::make_shared<SpriteComponent>(drawOrder, object);
    spriteComponent->setSprite(std::move(sprite));
    object->addComponent(spriteComponent);
    return spriteComponent;
}

// Expects an object whose components are all attached. Without a sprite component only the draw
// list is passed over: the object is still outlined, updated and moved by physics.
void GameObjectFactory::registerMovingObject(const std::shared_ptr<GameObject>& object,
                                             const std::shared_ptr<SpriteComponent>& spriteComponent,
                                             const std::shared_ptr<RigidBodyComponent>& body)
{
    gameObjectManager->addObject(object);
    if (spriteComponent)
        renderManager->addDrawable(spriteComponent);
    renderManager->outlineList.push_back(body);
    updateManager->addObject(object);
    physicsManager->bodies.push_back(body);
}
