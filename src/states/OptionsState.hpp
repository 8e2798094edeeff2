#pragma once

#include "input/InputTypes.hpp"
#include "states/GameState.hpp"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AssetFile;

namespace gui
{
class BitmapButton;
class CheckBox;
class CheckBoxRenderer;
class Group;
class Label;
} // namespace gui

// Fullscreen, music and effects volume, rumble, and keyboard or gamepad per
// player; every player's key bindings, and the dash button of a gamepad,
// which a click on their cap rebinds. A player whose Controller box is
// ticked claims a gamepad by pressing its A or Start (or by ticking the box
// with it); the gamepad picture then names the buttons as that pad does.
// Changes go into the settings at once and are saved when the game closes.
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
    // A button for a waiting dash cap; else a claim, else a menu command.
    bool handleGamepad(const MenuInput::Press& press) override;
    // Back returns to the main menu.
    bool menuCommand(MenuCommand command) override;

    // The cap starts waiting for the player's key (an action) or button (no action).
    void startRebinding(const std::string& playerName, const std::string& action,
                        const std::shared_ptr<gui::Group>& caption);
    // The key becomes the binding unless it is refused; either way the wait ends.
    void bindKey(int key);
    // style names the button in the refusal, as the pad that pressed it does.
    void bindButton(unsigned button, GamepadStyle style = GamepadStyle::Xbox);
    // The cap shows its binding again.
    void cancelRebinding();
    bool isRebinding() const { return rebinding.has_value(); }

    std::optional<Rebinding> rebinding;
    // The line that says why a key was refused.
    std::weak_ptr<gui::Label> message;
    // A player's gamepad picture and what it says about the player's gamepad.
    struct PadPanel
    {
        std::weak_ptr<gui::CheckBox> controllerBox;
        // Which gamepad plays the player, or how to choose one.
        std::weak_ptr<gui::Label> line;
        std::weak_ptr<gui::Group> dashCaption;
        // On the face buttons, in the order A, B, X, Y.
        std::array<std::weak_ptr<gui::Group>, 4> faceCaptions;
        // The pad whose names the picture shows.
        GamepadStyle style = GamepadStyle::Xbox;
    };
    std::array<PadPanel, 4> padPanels;
    // Nothing on it moves by itself.
    bool isStill() const override;

private:
    std::shared_ptr<gui::Group> buildFullscreenRow(const std::shared_ptr<gui::CheckBoxRenderer>& look);
    std::shared_ptr<gui::Group> buildRumbleRow(const std::shared_ptr<gui::CheckBoxRenderer>& look);
    // A label plate and a checkbox on the setting; `apply` puts a new state to use.
    std::shared_ptr<gui::Group> buildCheckBoxRow(const sf::Vector2f& position,
                                                 const std::shared_ptr<gui::CheckBoxRenderer>& look,
                                                 const AssetFile& plateFile, const AssetFile& plateHoverFile,
                                                 bool& setting, std::function<void()> apply);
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
    // The stick, the dash cap and the four face buttons, named as the pad does.
    std::shared_ptr<gui::Group> buildGamepadPicture(unsigned flagIndex, const std::string& playerName);
    // The players whose Controller box is ticked, by index.
    std::vector<bool> playersWantingGamepads() const;
    // The player whose Controller box has the focus, or -1.
    int playerOfFocusedControllerBox() const;
    // What the panel of the player says about its gamepad, and the names
    // its picture shows.
    void showGamepadOf(unsigned flagIndex);
    // The dash cap's caption: the glyph of the player's dash button.
    std::string dashGlyph(unsigned flagIndex) const;
    // A cap that starts a rebinding when pressed, and its caption on top,
    // which is returned.
    std::shared_ptr<gui::Group> addCap(gui::Group& group, const std::string& texture, const sf::Vector2f& position,
                                       const std::string& playerName, const std::string& action,
                                       const std::string& shown);
    void showMessage(const std::string& text);

    // The gamepad whose press is being handled: a Controller box it ticks
    // claims it for that player.
    std::optional<unsigned> pressingGamepad;
};
