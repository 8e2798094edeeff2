#pragma once

#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace gui
{
class CheckBoxRenderer;
class Group;
} // namespace gui

// Fullscreen, music and effects volume, and keyboard or gamepad per player; shows every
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
    std::shared_ptr<gui::Group> buildEffectsRow();
    // A label picture, a 0 ... 100 slider on the setting and its value;
    // `apply` puts a new value to use.
    std::shared_ptr<gui::Group> buildSliderRow(const sf::Vector2f& position, const std::string& labelKey,
                                               unsigned& setting, std::function<void(float)> apply);
    std::shared_ptr<gui::Group> buildPlayerPanel(unsigned playerNumber, const std::shared_ptr<gui::CheckBoxRenderer>& look);
};
