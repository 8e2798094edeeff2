#pragma once

#include "states/GameState.hpp"

#include <memory>

namespace gui
{
class CheckBoxRenderer;
class Group;
} // namespace gui

// Fullscreen, music volume and keyboard or gamepad per player; shows every
// player's key bindings. Changes go into the settings at once and are saved
// when the game closes.
class OptionsState : public GameState
{
public:
    bool init(Game& game) override;
    // Nothing on it moves by itself.
    bool isStill() const override;

private:
    std::shared_ptr<gui::Group> buildFullscreenRow(Game& game, const std::shared_ptr<gui::CheckBoxRenderer>& look);
    std::shared_ptr<gui::Group> buildVolumeRow();
    std::shared_ptr<gui::Group> buildPlayerPanel(unsigned playerNumber, const std::shared_ptr<gui::CheckBoxRenderer>& look);
};
