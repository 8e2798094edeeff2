#pragma once

#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct AssetFile;

namespace gui
{
class BitmapButton;
class CheckBoxRenderer;
class Group;
class Label;
} // namespace gui

// Fullscreen, music and effects volume, and keyboard or gamepad per player;
// every player's key bindings, and the dash button of a gamepad, which a
// click on their cap rebinds. Changes go into the settings at once and are
// saved when the game closes.
class OptionsState : public GameState
{
public:
    // What the next key or button goes to, while a cap waits for one.
    struct Rebinding
    {
        std::string playerName;
        // "up" to "dash"; empty for the gamepad's dash button.
        std::string action;
        std::weak_ptr<gui::Group> caption;
    };

    // The shown caption of a cap waiting for its key.
    static constexpr const char* waitingCaption = "?";

    bool init(const ScreenContext& context) override;
    // Keeps each panel's gamepad line up to date.
    void update(float deltaTime) override;
    // A key for a waiting cap; a click anywhere ends the wait first.
    bool handleEvent(const sf::Event& event) override;
    // A button for a waiting dash cap.
    bool handleGamepad(const MenuInput::Press& press) override;
    // Back returns to the main menu.
    bool menuCommand(MenuCommand command) override;

    // The cap starts waiting for the player's key (an action) or button (no action).
    void startRebinding(const std::string& playerName, const std::string& action,
                        const std::shared_ptr<gui::Group>& caption);
    // The key becomes the binding unless it is refused; either way the wait ends.
    void bindKey(int key);
    void bindButton(unsigned button);
    // The cap shows its binding again.
    void cancelRebinding();
    bool isRebinding() const { return rebinding.has_value(); }

    std::optional<Rebinding> rebinding;
    // The line that says why a key was refused.
    std::weak_ptr<gui::Label> message;
    // Per player, whether its gamepad is there.
    std::array<std::weak_ptr<gui::Label>, 4> gamepadLines;
    // Nothing on it moves by itself.
    bool isStill() const override;

private:
    std::shared_ptr<gui::Group> buildFullscreenRow(const std::shared_ptr<gui::CheckBoxRenderer>& look);
    std::shared_ptr<gui::Group> buildVolumeRow();
    std::shared_ptr<gui::Group> buildEffectsRow();
    std::shared_ptr<gui::Group> buildRoundsRow();
    std::shared_ptr<gui::Group> buildScreenShakeRow(const std::shared_ptr<gui::CheckBoxRenderer>& look);
    // A label picture, a slider from lowest to highest (0 ... 100 unless
    // given) on the setting and its value; `apply` puts a new value to use.
    std::shared_ptr<gui::Group> buildSliderRow(const sf::Vector2f& position, const AssetFile& plateFile,
                                               const AssetFile& plateHoverFile, unsigned& setting,
                                               std::function<void(float)> apply, unsigned lowest = 0,
                                               unsigned highest = 100);
    std::shared_ptr<gui::Group> buildPlayerPanel(unsigned playerNumber, const std::shared_ptr<gui::CheckBoxRenderer>& look);
    // A cap that starts a rebinding when pressed, and its caption on top.
    void addCap(gui::Group& group, const std::string& texture, const sf::Vector2f& position,
                const std::string& playerName, const std::string& action, const std::string& shown);
    void showMessage(const std::string& text);
};
