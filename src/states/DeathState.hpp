#pragma once

#include "states/GameState.hpp"

#include <string>
#include <vector>

class GameObjectManager;
class Match;

// The results of a game that everyone has lost: on the Gameover picture,
// each player's portrait, final score and time survived, longest first, with
// Retry, Watch replay and Main menu. Left alone, it gives way to the main
// menu after a while.
class DeathState : public GameState
{
public:
    // Without any input for this long, the main menu returns.
    static constexpr float idleLimit = 8.0f;

    // One player's line of the results.
    struct Result
    {
        // 0 for the first player of the registry's list.
        std::size_t player = 0;
        int score = 0;
        // Steps lived: what the ranking goes by, exactly.
        int stepsSurvived = 0;
        // 0 for the first place; players who lived equally long share one.
        std::size_t rank = 0;
        bool tied = false;
    };

    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    // A menu key, the mouse or a gamepad press keeps the results up.
    bool handleEvent(const sf::Event& event) override;
    bool handleGamepad(const MenuInput::Press& press) override;
    bool menuCommand(MenuCommand command) override;
    // Only input and the idle time change it, and a change of screen is drawn anyway.
    bool isStill() const override { return true; }

    // The registry's players, who lived longest first; equal times share a
    // rank (the next rank is then skipped) and keep the players' order.
    static std::vector<Result> rankPlayers(GameObjectManager& objects);
    // The results as one log line: "Results: 1st player 2 (14 points, 730
    // steps), 2nd player 1 (9 points, 480 steps)".
    static std::string describe(const std::vector<Result>& ranked);
    // The line under the title: the match's winner, or that everyone fell
    // when one player played alone or nobody won.
    static std::string heading(const Match& match);
    // The time survived as the results show it: seconds with one decimal,
    // cut rather than rounded ("12.3 s").
    static std::string timeSurvived(int steps);

    std::vector<Result> results;
    float idleTime = 0;
};
