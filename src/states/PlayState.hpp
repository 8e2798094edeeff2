#pragma once

#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

namespace gui
{
class Label;
class Picture;
} // namespace gui

// The screen a game is played on: starts a new game on entry, shows a portrait
// and a score counter per player, and returns to the main menu when everyone
// is dead.
class PlayState : public GameState
{
public:
    bool init(Game& game) override;
    void update(float deltaTime) override;

    bool allPlayersDead = false;
    std::shared_ptr<gui::Label> bottomLeftLabel;
    std::shared_ptr<gui::Label> bottomRightLabel;
    std::shared_ptr<gui::Label> topLeftLabel;
    std::shared_ptr<gui::Label> topRightLabel;

private:
    void startGame();
};
