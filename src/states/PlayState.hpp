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
// dead. P, Start or losing the window's focus pause it. It tells the players
// when to play and when to hold.
class PlayState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    // The pause over the game holds the players; without it they play again;
    // off this screen they do nothing.
    void covered() override;
    void uncovered() override;
    void leave() override;
    bool handleEvent(const sf::Event& event) override;
    // Only Pause means something here.
    bool menuCommand(MenuCommand command) override;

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
