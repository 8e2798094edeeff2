#pragma once

#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstdint>
#include <vector>
#include <memory>
#include <string>
#include <vector>

namespace gui
{
class Label;
class Picture;
} // namespace gui

// The screen a game is played on: starts a new game on entry, shows a portrait
// and a score counter per player, and shows the results when everyone is
// dead. P, Start or losing the window's focus pause it. A replay is watched
// here too, its game played from its inputs: 1, 2 and 4 set its speed.
class PlayState : public GameState
{
public:
    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    // The game ends when the screen goes, whatever comes next.
    void leave() override;
    bool handleEvent(const sf::Event& event) override;
    // Only Pause means something here.
    bool menuCommand(MenuCommand command) override;
    // Pauses.
    bool escapeTapped() override;

    // The portraits of the first to the fourth player.
    static const std::array<std::string, 4> portraitFiles;
    // The speed a key asks for in a watched replay; 0 for other keys.
    static float speedOf(sf::Keyboard::Key key);

    bool allPlayersDead = false;
    std::shared_ptr<gui::Label> bottomLeftLabel;
    std::shared_ptr<gui::Label> bottomRightLabel;
    std::shared_ptr<gui::Label> topLeftLabel;
    std::shared_ptr<gui::Label> topRightLabel;
    // "Replay 2x" over a watched replay; empty in a live game.
    std::shared_ptr<gui::Label> replayLabel;
    // How much of a corner's portrait and counter shows while a player is
    // beneath them: the HUD never hides a player.
    static constexpr float seeThroughOpacity = 0.3f;

    // Over each corner's portrait, shown once its player has fallen.
    std::array<std::shared_ptr<gui::Label>, 4> fallenVeils;
    // "3", "2", "1", "Go!" as a round opens.
    std::shared_ptr<gui::Label> countdownLabel;
    // By each character, its controls, in the first seconds of a match.
    std::vector<std::shared_ptr<gui::Label>> controlsLabels;

    // The round opens with this countdown, while the spawners hold fire.
    static constexpr std::uint32_t countdownSteps = 180;
    // The controls show this long in a match's first round.
    static constexpr std::uint32_t controlsSteps = 300;
    // The last fall of a round slows the world to this speed for this long.
    static constexpr float winnerMomentSpeed = 0.25f;
    static constexpr float winnerMomentLength = 0.5f;
    // Real time since the round ended; negative while it goes on.
    float sinceRoundEnded = -1;

private:
    void startGame();
    // Each shown corner see-through while a living player is under it.
    void clearPlayers();

    void addControlsLabels();
    // The match this round belongs to, started from the settings' players
    // when nobody joined (a game begun without the join screen), again with
    // the same players after one was won.
    void prepareRound();
    void updateRound(float deltaTime);

    // The shown corners' portraits, first player first.
    std::vector<std::shared_ptr<gui::Picture>> shownPortraits;
};
