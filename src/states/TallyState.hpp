#pragma once

#include "states/GameState.hpp"
#include "states/ScreenId.hpp"

// Between two rounds of a match: who won the round just played, and every
// player's round wins as pips out of the wins that take the match. Three
// seconds or a press lead to the next round.
class TallyState : public GameState
{
public:
    static constexpr float shownFor = 3.0f;

    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    bool handleEvent(const sf::Event& event) override;
    bool handleGamepad(const MenuInput::Press& press) override;
    bool isStill() const override { return true; }

    // The screen the next round is played on.
    ScreenId nextRound = ScreenId::Play;
    float shownTime = 0;

private:
    void goOn();
};
