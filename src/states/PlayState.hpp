#pragma once

#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <memory>
#include <string>

namespace gui
{
class Label;
class Picture;
} // namespace gui

// The screen a game is played on: starts a new game on entry, shows a portrait
// and a score counter per player, and shows the results when everyone is
// dead. P, Start or losing the window's focus pause it.
class PlayState : public GameState
{
public:
    bool init(Game& game) override;
    void update(float deltaTime) override;
    void handleEvent(const sf::Event& event) override;
    // Only Pause means something here.
    void menuCommand(MenuCommand command) override;

    // The portraits of the first to the fourth player.
    static const std::array<std::string, 4> portraitFiles;

    bool allPlayersDead = false;
    std::shared_ptr<gui::Label> bottomLeftLabel;
    std::shared_ptr<gui::Label> bottomRightLabel;
    std::shared_ptr<gui::Label> topLeftLabel;
    std::shared_ptr<gui::Label> topRightLabel;

private:
    void startGame();
};
