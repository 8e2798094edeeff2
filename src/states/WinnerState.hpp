#pragma once

#include "states/GameState.hpp"

// The match's winner, large, before the results. A few seconds or a press
// lead on to the results.
class WinnerState : public GameState
{
public:
    static constexpr float shownFor = 4.0f;

    bool init(const ScreenContext& context) override;
    void update(float deltaTime) override;
    bool handleEvent(const sf::Event& event) override;
    bool handleGamepad(const MenuInput::Press& press) override;
    bool isStill() const override { return true; }

    float shownTime = 0;

private:
    void goOn();
};
