#pragma once

#include "core/RandomGenerator.hpp"
#include "objects/Component.hpp"

#include <memory>
#include <vector>

class GameObject;

namespace sf
{
class Music;
}

// The jukebox: keeps one track of the playlist playing and, after each
// track's length, switches to a randomly chosen one.
class AudioComponent : public Component
{
public:
    explicit AudioComponent(std::shared_ptr<GameObject> owner);

    void addTrack(std::shared_ptr<sf::Music> track);
    // Clamped to 0 ... 100 and applied to every track.
    void setVolume(float volume);
    void setLoop(bool loop);
    void update(float deltaTime) override;
    // The music goes on whatever the game does.
    bool isCosmetic() const override;

    unsigned currentTrack = 0;
    std::vector<std::shared_ptr<sf::Music>> tracks;
    // Length of the current track when it was chosen.
    float trackDuration = 0;
    float playTime = 0;
    // The playlist's own numbers, a new order every run: the music plays on
    // the menus and the pause too, so it must never draw from the game's.
    RandomGenerator random{RandomGenerator::freshSeed()};
};
