#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Transformable.hpp>

#include <memory>
#include <string>
#include <vector>

// A named, typed entity in the world; everything it does lives in components.
class GameObject : public sf::Transformable
{
public:
    GameObject(std::string name, int type);
    GameObject(std::string name, int type, const sf::Vector2f& position);

    void addComponent(std::shared_ptr<Component> component);
    void setActive(bool active);

    // The first component that is a T or derives from T; empty when none.
    template <class T>
    std::shared_ptr<T> getComponent()
    {
        for (const auto& component : components)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                return typed;
        }
        return nullptr;
    }

    // Back to the start state and switched on: a new game resets the world
    // with this instead of re-creating objects. Each component resets
    // itself, in list order.
    void activate();

    int type;
    std::string name;
    bool active = false;
    sf::Vector2f spawnPosition;
    std::vector<std::shared_ptr<Component>> components;
};
