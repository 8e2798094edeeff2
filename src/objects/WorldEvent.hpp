#pragma once

#include <SFML/System/Vector2.hpp>

#include <string>

class GameObject;

// Something that happened in a simulation step that a player should see,
// hear or find in the log. The step only notes it; the game shows it once
// the step is over, so a step simulated again shows nothing twice.
struct WorldEvent
{
    enum class Kind
    {
        // `object` (a player) dashed from `position` along `direction`.
        Dash,
        // `object` (a player) is out of the game: `cause` says why.
        Death,
        // `object` (a player) was shoved by `other`'s dash.
        Shove,
        // `object` (a spawner) fired a volley; `other` is its last bullet,
        // which left `position` along `direction`.
        Shot,
        // `object` and `other` began to touch.
        Contact,
    };

    Kind kind = Kind::Contact;
    GameObject* object = nullptr;
    GameObject* other = nullptr;
    // The player's number in the log, from 1; 0 for no player.
    unsigned playerNumber = 0;
    // Where it happened: the object's position (its sprite's top-left corner).
    sf::Vector2f position;
    sf::Vector2f direction;
    std::string cause;
};
