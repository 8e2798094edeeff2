/*
 * Shows the settings and changes them as the players act. Init builds the rows and a panel for
 * each player, whose callbacks write straight into the settings manager. Rebinding is a wait: a
 * press on a cap starts it, bindKey or bindButton takes the answer, and cancelRebinding ends it
 * and redraws the cap from the settings. Gamepads are claimed through the input manager, and
 * update compares its state with what each panel shows. The panels' widgets are held by weak
 * references, so they are locked before use.
 */
#include "states/OptionsState.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "audio/SoundManager.hpp"
#include "core/Constants.hpp"
#include "core/Debug.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/CheckBoxRenderer.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Slider.hpp"
#include "input/InputManager.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/KeyCaption.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenParts.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

const sf::Vector2f optionRowSize(500, 48);
const sf::Vector2f checkboxSize(32, 32);
const sf::Vector2f sliderSize(200, 32);
const sf::Vector2f playersAreaSize(2000, 1000);
// Each panel is 500 by 250. Two columns and two rows of them take up the area's left upper part,
// 1000 by 500.
const sf::Vector2f playerPanelSize(playersAreaSize.x / 4, playersAreaSize.y / 4);
const sf::Vector2f keySlotSize(48, 46);
const sf::Vector2f controllerLabelSize(170, 48);

// Checkboxes and sliders sit a little above the bottom of their row.
const float rowControlY = optionRowSize.y - 1.25f * checkboxSize.y;
// Keeps the panels' contents off the frame lines the options picture draws
// round each panel.
const float panelInset = 10;

// Feedback without pictures of its own: what the mouse is over is lit, what
// is held down is darker.
const sf::Color hoverLight(110, 90, 40);
const sf::Color pressedColor(175, 175, 175);
// Light on the options picture's dark panels.
const sf::Color lightCaption(235, 238, 245);
// The face of the generated gamepad button, inside its 48 x 46 picture.
const sf::FloatRect gamepadButtonFace(12, 9, 24, 23);
// The names under the stick and the dash cap.
constexpr unsigned gamepadCaptionSize = 18;
constexpr float gamepadCaptionHeight = 30;
// The line about the player's gamepad: under the gamepad picture, whose
// lowest button ends at y 201, and above the panel's frame.
const sf::Vector2f gamepadLinePosition(10, 206);
constexpr unsigned gamepadLineSize = 18;

// The order is shared with slotPositions in buildPlayerPanel, which is indexed alongside. The
// strings are also the names the settings look bindings up by, and the words a refusal shows.
const std::array<const char*, 5> actions = {"up", "left", "down", "right", "dash"};

// Under the option rows, left of the players.
const sf::Vector2f messagePosition(200, 700);
const sf::Color messageColor(255, 210, 120);
const sf::Color focusOutlineColor(255, 214, 90);
constexpr float focusOutlineThickness = 3;

// "player1" to "player4" are the players with the indices 0 to 3.
unsigned indexOfPlayer(const std::string& playerName)
{
    // "player3" gives 2. A name that matches none falls back to 0, the first player.
    for (unsigned index = 0; index < maximumPlayers; ++index)
    {
        if (playerName == "player" + std::to_string(index + 1))
            return index;
    }
    return 0;
}

std::shared_ptr<gui::Picture> createPicture(AssetManager& assets, const std::string& textureKey,
                                            const sf::Vector2f& position)
{
    auto picture = gui::Picture::create(assets.getGuiTexture(textureKey));
    picture->setPosition(position.x, position.y);
    return picture;
}

// What a cap shows for a key or button name, or the waiting mark.
void showOnCap(gui::Group& caption, const std::string& name)
{
    fitCaption(caption, keyCaptionText(name), largestCaptionSize, sf::Color::Black);
}

// A checkbox whose label plate, at labelPosition in the same parent, belongs
// to it: the plate lights up with the box and a click on it ticks the box.
// A tick plays the menu press on `sounds`.
std::shared_ptr<gui::CheckBox> createCheckBox(AssetManager& assets, SoundManager& sounds, bool checked,
                                              const std::shared_ptr<gui::CheckBoxRenderer>& look,
                                              const sf::Vector2f& position, const AssetFile& label,
                                              const AssetFile& labelHover, const sf::Vector2f& labelPosition)
{
    auto checkBox = gui::CheckBox::create("");
    // Set before anything is connected, so building the screen triggers nothing.
    checkBox->setChecked(checked);
    checkBox->setSize(checkboxSize);
    checkBox->setPosition(position.x, position.y);
    checkBox->setRenderer(look);
    const gui::Texture& plate = *assets.getGuiTexture(label.key);
    const sf::Vector2u plateSize = plate.getImageSize();
    // The plate's rectangle is measured from the box's own corner. A player's controller box at
    // (5, 13) with its plate at (42, 5) gives an offset of (37, -8); in an option row the plate
    // lies far to the left, at (-468, -8).
    checkBox->setCaptionPicture(plate, *assets.getGuiTexture(labelHover.key),
                                sf::FloatRect(labelPosition - position, sf::Vector2f(plateSize)));
    checkBox->onChange.connect([sounds = &sounds](bool) { sounds->play(SoundEffect::MenuPress); });
    return checkBox;
}

std::shared_ptr<gui::CheckBoxRenderer> createCheckBoxLook(AssetManager& assets)
{
    auto look = std::make_shared<gui::CheckBoxRenderer>();
    look->setTextureUnchecked(*assets.getGuiTexture(assetFiles::checkboxUnchecked.key));
    look->setTextureChecked(*assets.getGuiTexture(assetFiles::checkboxChecked.key));
    // Backgrounds and borders are cleared for each state, checked, hovered and disabled alike, so
    // that just the two pictures show. Hover and press are then told by tinting those pictures.
    const sf::Color transparent = sf::Color::Transparent;
    look->setBackgroundColor(transparent);
    look->setBackgroundColorChecked(transparent);
    look->setBackgroundColorCheckedDisabled(transparent);
    look->setBackgroundColorCheckedHover(transparent);
    look->setBackgroundColorDisabled(transparent);
    look->setBackgroundColorHover(transparent);
    look->setBorderColor(transparent);
    look->setBorderColorChecked(transparent);
    look->setBorderColorCheckedDisabled(transparent);
    look->setBorderColorCheckedHover(transparent);
    look->setBorderColorDisabled(transparent);
    look->setBorderColorHover(transparent);
    look->setTextureLightHover(hoverLight);
    look->setTextureColorDown(pressedColor);
    return look;
}

std::shared_ptr<gui::Group> createGroup(const sf::Vector2f& position, const sf::Vector2f& size)
{
    auto group = gui::Group::create();
    group->setPosition(position.x, position.y);
    group->setSize(size);
    return group;
}

} // namespace

bool OptionsState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    auto& gui = *context->gui;
    gui.removeAllWidgets();

    auto* objects = context->gameObjectManager;
    // The other menu screens wake each object of the Menu type; this one wakes the jukebox and its
    // own picture by name, and goes on without either if it isn't found.
    if (auto jukebox = objects->findObject("Jukebox"))
        jukebox->setActive(true);
    if (auto picture = objects->findObject(assetFiles::optionsScreen.key))
        picture->setActive(true);

    // A wait left open belongs to a cap that went with the widgets just removed.
    rebinding.reset();
    gui.setFocusOutline(focusOutlineColor, focusOutlineThickness);
    auto* assets = context->assetManager;
    auto look = createCheckBoxLook(*assets);

    auto back = createScreenButton(*assets->getGuiTexture(assetFiles::backButton.key),
                                   *assets->getGuiTexture(assetFiles::backButtonHover.key), {50, 50},
                                   screenButtonSize, *context->soundManager, [this] { backToMainMenu(); });

    auto fullscreenRow = buildFullscreenRow(look);
    auto volumeRow = buildVolumeRow();
    auto effectsRow = buildEffectsRow();
    auto rumbleRow = buildRumbleRow(look);
    auto roundsRow = buildRoundsRow();
    auto screenShakeRow = buildScreenShakeRow(look);

    auto playersArea = createGroup({800, 200}, playersAreaSize);
    for (unsigned playerNumber = 1; playerNumber <= maximumPlayers; ++playerNumber)
        playersArea->add(buildPlayerPanel(playerNumber, look), "");

    gui.add(back, "");
    gui.add(fullscreenRow, "");
    gui.add(rumbleRow, "");
    gui.add(volumeRow, "");
    gui.add(effectsRow, "");
    gui.add(playersArea, "");
    // The match's rows on a plate of their own, under the picture's panel of
    // the others, whose last row is the effects volume.
    gui.add(screenParts::createFrame({170, 760}, {560, 108}), "");
    gui.add(roundsRow, "");
    gui.add(screenShakeRow, "");

    auto messageLabel = gui::Label::create("");
    messageLabel->setTextSize(26);
    messageLabel->getRenderer()->setTextColor(messageColor);
    messageLabel->setPosition(messagePosition.x, messagePosition.y);
    // The screen's own reference is locked before use and doesn't own the label; adding it to the
    // gui is what keeps it.
    message = messageLabel;
    gui.add(messageLabel, "");

    gui.focusFirst();
    return true;
}

std::shared_ptr<gui::Group> OptionsState::buildFullscreenRow(const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    // The row stores the new choice before it calls this, so the window is created with the
    // setting already changed.
    return buildCheckBoxRow({200, 300}, look, assetFiles::fullscreenLabel, assetFiles::fullscreenLabelHover,
                            context->settingsManager->getFullscreen(),
                            [createWindow = context->createWindow] { createWindow(); });
}

std::shared_ptr<gui::Group> OptionsState::buildRumbleRow(const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    // Read by every shake as it comes.
    return buildCheckBoxRow({200, 400}, look, assetFiles::rumbleLabel, assetFiles::rumbleLabelHover,
                            context->settingsManager->getRumble(), [] {});
}

std::shared_ptr<gui::Group> OptionsState::buildCheckBoxRow(const sf::Vector2f& position,
                                                           const std::shared_ptr<gui::CheckBoxRenderer>& look,
                                                           const AssetFile& plateFile, const AssetFile& plateHoverFile,
                                                           bool& setting, std::function<void()> apply)
{
    auto row = createGroup(position, optionRowSize);
    // The box ends at the row's right edge: 500 - 32 puts it at x 468, with its plate at the row's
    // left.
    auto checkBox = createCheckBox(*context->assetManager, *context->soundManager, setting, look,
                                   {optionRowSize.x - checkboxSize.x, rowControlY}, plateFile, plateHoverFile, {0, 0});
    // The settings outlive every screen.
    checkBox->onChange.connect([&setting, apply](bool checked) {
        // Stored first, so that whatever apply runs can already read the new value. The setting is
        // held by reference beyond this call, so callers must pass one that lives on in the
        // settings manager, not a local.
        setting = checked;
        apply();
    });
    row->add(checkBox, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::buildVolumeRow()
{
    // The jukebox is looked up at each change instead of being kept. If it or its audio component
    // is missing, the new volume is still stored in the setting.
    auto* objects = context->gameObjectManager;
    return buildSliderRow({200, 500}, assetFiles::volumeLabel, assetFiles::volumeLabelHover,
                          context->settingsManager->getVolume(), [objects](float volume) {
        if (auto jukebox = objects->findObject("Jukebox"))
        {
            if (auto audio = jukebox->getComponent<AudioComponent>())
                audio->setVolume(volume);
        }
    });
}

std::shared_ptr<gui::Group> OptionsState::buildEffectsRow()
{
    SoundManager* sounds = context->soundManager;
    return buildSliderRow({200, 600}, assetFiles::effectsLabel, assetFiles::effectsLabelHover,
                          context->settingsManager->getEffects(), [sounds](float volume) {
        sounds->setVolume(volume);
        // A sample at the new volume, so the player hears what was chosen.
        sounds->play(SoundEffect::MenuHover);
    });
}

std::shared_ptr<gui::Group> OptionsState::buildRoundsRow()
{
    // Nothing needs to happen at once when the rounds change, so apply is empty and the slider
    // just stores the number. The range starts at 1, so a match can't be set to no rounds here.
    return buildSliderRow({200, 764}, assetFiles::roundsLabel, assetFiles::roundsLabelHover,
                          context->settingsManager->getRounds(), [](float) {}, 1, SettingsManager::maximumRounds);
}

std::shared_ptr<gui::Group> OptionsState::buildScreenShakeRow(const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    // Built by hand instead of through buildCheckBoxRow, because the box stands 48 further left
    // than that helper would put it: at x 420 instead of 468.
    auto* settings = context->settingsManager;
    auto row = createGroup({200, 814}, optionRowSize);
    // Off the fullscreen box's column, so that Down from there still goes to the volume.
    const float boxX = optionRowSize.x - checkboxSize.x - 48;
    auto checkBox = createCheckBox(*context->assetManager, *context->soundManager, settings->getScreenShake(), look,
                                   {boxX, rowControlY}, assetFiles::screenShakeLabel,
                                   assetFiles::screenShakeLabelHover, {0, 0});
    checkBox->onChange.connect([settings](bool shake) { settings->getScreenShake() = shake; });
    row->add(checkBox, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::buildSliderRow(const sf::Vector2f& position, const AssetFile& plateFile,
                                                         const AssetFile& plateHoverFile, unsigned& setting,
                                                         std::function<void(float)> apply, unsigned lowest,
                                                         unsigned highest)
{
    auto* assets = context->assetManager;
    auto row = createGroup(position, optionRowSize);
    auto label = createPicture(*assets, plateFile.key, {0, 0});

    auto slider = gui::Slider::create(static_cast<float>(lowest), static_cast<float>(highest));
    slider->setStep(1);
    slider->setChangeValueOnScroll(true);
    // Set before the handler below is connected, so showing the stored value doesn't write it back
    // or apply it, which for the effects row would play a sample.
    slider->setValue(static_cast<float>(setting));
    slider->setSize(sliderSize);
    // The slider runs from x 215 to 415 in the row of 500, which leaves the last 85 for the
    // number.
    slider->setPosition(optionRowSize.x - sliderSize.x - 85, rowControlY);

    auto value = gui::Label::create(std::to_string(setting));
    value->setTextSize(35);
    // Light on the options picture's dark panel.
    value->getRenderer()->setTextColor(sf::Color::White);
    // Right-aligned from its top-right corner at the row's right edge.
    value->setOrigin(1, 0);
    value->setPosition(optionRowSize.x - 5, 0);
    value->setHorizontalAlignment(gui::Label::HorizontalAlignment::Right);

    // The settings outlive every screen.
    std::weak_ptr<gui::Label> valueLabel = value;
    // The setting is stored, then applied, then shown. The slider moves in steps of 1 between
    // whole bounds, so the cast has no fraction to lose. The label is held weakly, so the slider's
    // handler doesn't keep it alive.
    slider->onValueChange.connect([&setting, apply, valueLabel](float newValue) {
        setting = static_cast<unsigned>(newValue);
        apply(newValue);
        if (auto label = valueLabel.lock())
            label->setText(std::to_string(setting));
    });

    const auto& renderer = slider->getRenderer();
    renderer->setTextureTrack(*assets->getGuiTexture(assetFiles::sliderTrack.key));
    renderer->setTextureThumb(*assets->getGuiTexture(assetFiles::sliderThumb.key));
    renderer->setBorderColor(sf::Color::Transparent);
    renderer->setBorderColorHover(sf::Color::Transparent);
    renderer->setThumbLightHover(hoverLight);
    renderer->setThumbColorDown(pressedColor);

    // The row's plate lights up with its slider.
    std::weak_ptr<gui::Picture> plate = label;
    // Taken while the plate still shows its normal picture, so leaving the slider puts back what
    // was there before the hover.
    const gui::Texture plateTexture = label->getTexture();
    const gui::Texture plateHoverTexture = *assets->getGuiTexture(plateHoverFile.key);
    slider->onMouseEnter.connect([plate, plateHoverTexture] {
        if (auto picture = plate.lock())
            picture->setTexture(plateHoverTexture);
    });
    slider->onMouseLeave.connect([plate, plateTexture] {
        if (auto picture = plate.lock())
            picture->setTexture(plateTexture);
    });

    row->add(label, "");
    row->add(slider, "");
    row->add(value, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::buildPlayerPanel(unsigned playerNumber,
                                                           const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto* assets = context->assetManager;
    auto* settings = context->settingsManager;
    // Players are numbered from 1 in names and captions, but from 0 in the settings, the claims
    // and padPanels.
    const unsigned flagIndex = playerNumber - 1;
    const std::string playerName = "player" + std::to_string(playerNumber);
    const bool usesController = settings->usesController(flagIndex);

    // Even indices go left and odd ones right, two to a row: player 4 has index 3 and lands at
    // (510, 250) inside the players' area, which is (1310, 450) on the screen.
    const sf::Vector2f panelPosition((flagIndex % 2) * playerPanelSize.x + panelInset,
                                     (flagIndex / 2) * playerPanelSize.y);
    auto panel = createGroup(panelPosition, playerPanelSize);

    auto checkBox = createCheckBox(*assets, *context->soundManager, usesController, look, {5, 13},
                                   assetFiles::controllerLabel, assetFiles::controllerLabelHover,
                                   {checkboxSize.x + 10, 5});

    // The keyboard and gamepad layers are both built and lie over each other in the panel. Ticking
    // the box just swaps which one is visible, so nothing has to be rebuilt and both keep their
    // captions.
    auto keyboardGroup = gui::Group::create();
    keyboardGroup->setSize("100%", "100%");

    // Key slots in the order up, left, down, right, dash: a cross and the dash apart.
    const float rowY = keySlotSize.y + controllerLabelSize.y + 15;
    // With slots of 48 by 46 and rowY at 109, up sits at (63, 58), left, down and right at x 10,
    // 63 and 116 in the row below, and dash at x 260.
    const std::array<sf::Vector2f, 5> slotPositions = {
        sf::Vector2f(keySlotSize.x + 15, controllerLabelSize.y + 10),
        sf::Vector2f(10, rowY),
        sf::Vector2f(keySlotSize.x + 15, rowY),
        sf::Vector2f(2 * keySlotSize.x + 20, rowY),
        sf::Vector2f(5 * keySlotSize.x + 20, rowY),
    };
    for (std::size_t i = 0; i < actions.size(); ++i)
        addCap(*keyboardGroup, assetFiles::emptyKey.key, slotPositions[i], playerName, actions[i],
               keyCodeToName.at(settings->getKeyBinding(playerName, actions[i])));

    auto controllerGroup = buildGamepadPicture(flagIndex, playerName);
    // Remembered so that playerOfFocusedControllerBox can tell whose box has the focus when a
    // gamepad presses A.
    padPanels[flagIndex].controllerBox = checkBox;

    keyboardGroup->setVisible(!usesController);
    controllerGroup->setVisible(usesController);

    std::weak_ptr<gui::Group> keyboard = keyboardGroup;
    std::weak_ptr<gui::Group> controller = controllerGroup;
    checkBox->onChange.connect([this, settings, flagIndex, keyboard, controller](bool useController) {
        settings->usesController(flagIndex) = useController;
        if (auto group = keyboard.lock())
            group->setVisible(!useController);
        if (auto group = controller.lock())
            group->setVisible(useController);
        // The gamepad that ticked the box plays this player, unless another
        // player has it; a player back on the keys lets its gamepad go.
        auto* input = context->inputManager;
        const int player = static_cast<int>(flagIndex);
        // pressingGamepad is set only while handleGamepad passes a press on. A tick by mouse or
        // keyboard therefore claims nothing here, and the panel then asks for a press on a gamepad
        // if one is free.
        if (!useController)
            input->releaseClaim(player);
        else if (pressingGamepad && input->claimingPlayer(*pressingGamepad) < 0)
            input->claimController(player, *pressingGamepad);
        // Shows the claim or its release now, without waiting for the next update.
        showGamepadOf(flagIndex);
    });

    panel->add(checkBox, "");
    panel->add(keyboardGroup, "");
    panel->add(controllerGroup, "");
    return panel;
}

std::shared_ptr<gui::Group> OptionsState::buildGamepadPicture(unsigned flagIndex, const std::string& playerName)
{
    auto* assets = context->assetManager;
    auto group = gui::Group::create();
    group->setSize("100%", "100%");
    PadPanel& panel = padPanels[flagIndex];
    // Set before any caption is made: dashGlyph reads this style for the dash cap below, and
    // showGamepadOf redraws captions only when the style differs from it, so it has to match what
    // is drawn here.
    panel.style = GamepadStyle::Xbox;

    // The left stick moves, the cap beside it shows the dash button (and
    // rebinds it), and the face buttons sit in their diamond, each named.
    const float rowY = keySlotSize.y + controllerLabelSize.y + 15;
    const sf::Vector2f stickPosition(40, rowY);
    const sf::Vector2f dashPosition(140, rowY);
    // A, B, X and Y: the bottom, right, left and top face buttons.
    const std::array<sf::Vector2f, 4> facePositions = {
        sf::Vector2f(5 * keySlotSize.x + 15, 2 * keySlotSize.y + controllerLabelSize.y + 15),
        sf::Vector2f(6 * keySlotSize.x + 15, rowY),
        sf::Vector2f(4 * keySlotSize.x + 20, rowY),
        sf::Vector2f(5 * keySlotSize.x + 15, controllerLabelSize.y + 15),
    };

    auto stick = createPicture(*assets, assetFiles::emptyStick.key, stickPosition);
    stick->setSize(keySlotSize);
    group->add(stick, "");
    // Under their pictures, light on the dark panel.
    auto addNameBelow = [&group](const std::string& name, const sf::Vector2f& picture, float width) {
        // Centres the name under the picture, even when it is wider: 120 under the stick at x 40
        // gives 40 + (48 - 120) / 2 = 4, so the name runs from x 4 to 124, 4 below the picture.
        const sf::FloatRect area(picture.x + (keySlotSize.x - width) / 2, picture.y + keySlotSize.y + 4, width,
                                 gamepadCaptionHeight);
        group->add(createFittedCaption(name, area, gamepadCaptionSize, lightCaption), "");
    };
    addNameBelow("Left Stick", stickPosition, 120);
    // The empty action marks this cap as the dash button. addCap, handleEvent, handleGamepad and
    // cancelRebinding all tell a gamepad cap from a key cap by it.
    panel.dashCaption = addCap(*group, assetFiles::emptyButton.key, dashPosition, playerName, "", dashGlyph(flagIndex));
    addNameBelow("Dash", dashPosition, 80);

    // The index serves as the Button value too, so facePositions has to keep the order of that
    // enum's first four values. These pictures are no buttons: they name the face buttons and
    // can't be rebound.
    for (std::size_t face = 0; face < facePositions.size(); ++face)
    {
        const sf::Vector2f& position = facePositions[face];
        auto button = createPicture(*assets, assetFiles::emptyButton.key, position);
        button->setSize(keySlotSize);
        auto caption = createFittedCaption(
            padButtonGlyph(static_cast<Button>(face), panel.style),
            sf::FloatRect(position.x + gamepadButtonFace.left, position.y + gamepadButtonFace.top,
                          gamepadButtonFace.width, gamepadButtonFace.height),
            largestCaptionSize, sf::Color::Black);
        panel.faceCaptions[face] = caption;
        group->add(button, "");
        group->add(caption, "");
    }

    // Below the pictures, clear of the player's title at the top.
    auto line = gui::Label::create("");
    line->setTextSize(gamepadLineSize);
    line->getRenderer()->setTextColor(lightCaption);
    line->setPosition(gamepadLinePosition.x, gamepadLinePosition.y);
    // Left empty here: the next showGamepadOf finds a different text and fills it in.
    panel.line = line;
    group->add(line, "");
    return group;
}

std::shared_ptr<gui::Group> OptionsState::addCap(gui::Group& group, const std::string& texture,
                                                  const sf::Vector2f& position, const std::string& playerName,
                                                  const std::string& action, const std::string& shown)
{
    auto cap = gui::BitmapButton::create("");
    cap->getRenderer()->setTexture(*context->assetManager->getGuiTexture(texture));
    makeButtonTransparent(cap);
    cap->setPosition(position.x, position.y);
    cap->setSize(keySlotSize);

    // The dash button's name sits on the gamepad button's face, a key's on the cap's.
    const sf::FloatRect face = action.empty() ? gamepadButtonFace : keyCapFace;
    auto caption = createFittedCaption(
        "", sf::FloatRect(position.x + face.left, position.y + face.top, face.width, face.height),
        largestCaptionSize, sf::Color::Black);
    // The caption starts empty and gets its text the same way as later changes do, so a first name
    // and a rebound one are fitted alike.
    showOnCap(*caption, shown);

    std::weak_ptr<gui::Group> captionRef = caption;
    // The names are copied into the handler because the arguments are gone by the time of a press.
    // The caption is held weakly, and a press after it has gone does nothing.
    cap->onPress.connect([this, playerName, action, captionRef] {
        if (auto label = captionRef.lock())
            startRebinding(playerName, action, label);
    });
    group.add(cap, "");
    group.add(caption, "");
    return caption;
}

void OptionsState::update(float /*deltaTime*/)
{
    if (!context)
        return;
    // Asks about each player at every update, so a gamepad plugged in or pulled out shows without
    // an event. showGamepadOf touches the widgets only where something differs.
    for (unsigned index = 0; index < maximumPlayers; ++index)
        showGamepadOf(index);
}

bool OptionsState::handleEvent(const sf::Event& event)
{
    if (rebinding && event.type == sf::Event::MouseButtonPressed)
    {
        // A click elsewhere ends the wait; a click on a cap then starts its own.
        cancelRebinding();
    }
    else if (rebinding && event.type == sf::Event::KeyPressed)
    {
        // A key can't serve as a dash button, so it just ends that wait. Either way the key goes
        // no further, so an arrow key being bound doesn't also move the focus.
        if (rebinding->action.empty())
            cancelRebinding();
        else
            bindKey(event.key.code);
        return true;
    }
    return GameState::handleEvent(event);
}

bool OptionsState::handleGamepad(const MenuInput::Press& press)
{
    if (rebinding)
    {
        // A waiting dash cap takes any press with a button number, even the one that means Back,
        // so that button can be bound to dash. A waiting key cap ignores gamepad presses except
        // Back, which ends the wait.
        if (rebinding->action.empty() && press.button >= 0)
            bindButton(static_cast<unsigned>(press.button), context->inputManager->gamepadStyle(press.gamepad));
        else if (!rebinding->action.empty() && press.command == MenuCommand::Back)
            cancelRebinding();
        // A waiting cap takes every press, bound or not.
        return true;
    }
    if (!context)
        return GameState::handleGamepad(press);
    // A on a Controller box ticks it, and the tick claims the gamepad; any
    // other A or Start of a gamepad no one has claimed claims it for the
    // first player waiting for one, and does nothing else.
    const bool ticksABox = press.button == static_cast<int>(Button::A) && playerOfFocusedControllerBox() >= 0;
    // The box is tested first, and then claimByPress isn't called at all: it would give the
    // gamepad to the first waiting player, who need not be the one whose box has the focus.
    if (!ticksABox && context->inputManager->claimByPress(press, playersWantingGamepads()) >= 0)
    {
        context->soundManager->play(SoundEffect::MenuPress);
        return true;
    }
    // Set just for the call below, where a press on a Controller box runs its onChange handler and
    // needs to know which gamepad ticked it. Cleared afterwards, so that a later mouse tick
    // doesn't claim with an old gamepad.
    pressingGamepad = press.gamepad;
    const bool used = GameState::handleGamepad(press);
    pressingGamepad.reset();
    return used;
}

std::vector<bool> OptionsState::playersWantingGamepads() const
{
    std::vector<bool> wanting;
    auto* settings = context->settingsManager;
    // A player beyond the end of useController counts as not waiting. The size is tested first, so
    // usesController isn't asked about an index outside the list. The result has one entry per
    // player, in index order.
    for (unsigned index = 0; index < maximumPlayers; ++index)
        wanting.push_back(index < settings->useController.size() && settings->usesController(index));
    return wanting;
}

int OptionsState::playerOfFocusedControllerBox() const
{
    const auto focused = context->gui->getFocusedWidget();
    for (unsigned index = 0; index < maximumPlayers; ++index)
    {
        // The focus is tested for null as well, because a box that has gone locks to null too and
        // would otherwise match when nothing has the focus.
        if (focused && focused == padPanels[index].controllerBox.lock())
            return static_cast<int>(index);
    }
    return -1;
}

void OptionsState::showGamepadOf(unsigned flagIndex)
{
    auto* input = context->inputManager;
    PadPanel& panel = padPanels[flagIndex];
    const std::optional<unsigned> claimed = input->claimedController(static_cast<int>(flagIndex));
    std::optional<unsigned> unclaimed;
    // Keeps the first connected gamepad that no player has claimed; further free ones don't change
    // the line.
    for (unsigned id : input->connectedControllers())
    {
        if (!unclaimed && input->claimingPlayer(id) < 0)
            unclaimed = id;
    }

    // A claimed gamepad decides both the line and the glyphs. An unclaimed one changes just the
    // words of the line, so the pictures keep the Xbox look until the player has a gamepad.
    GamepadStyle style = GamepadStyle::Xbox;
    std::string text = "No gamepad: plays with the keys";
    if (claimed)
    {
        style = input->gamepadStyle(*claimed);
        text = "Gamepad: " + input->gamepadName(*claimed);
    }
    else if (unclaimed)
    {
        // Said as the pad that would answer says it.
        const GamepadStyle offered = input->gamepadStyle(*unclaimed);
        text = "Press " + padButtonName(Button::A, offered) + " or " + padButtonName(Button::Start, offered) +
               " on a gamepad";
    }
    auto line = panel.line.lock();
    // This runs at each update, so the text is compared first: without that, the screen would ask
    // to be redrawn without pause.
    if (line && line->getText() != text)
    {
        line->setText(text);
        context->requestRedraw();
    }
    if (style == panel.style)
        return;
    // Stored before the captions are redrawn, since dashGlyph reads the style from the panel and
    // would otherwise give the old one.
    panel.style = style;
    for (std::size_t face = 0; face < panel.faceCaptions.size(); ++face)
    {
        if (auto caption = panel.faceCaptions[face].lock())
            fitCaption(*caption, padButtonGlyph(static_cast<Button>(face), style), largestCaptionSize,
                       sf::Color::Black);
    }
    // A dash cap waiting for its button keeps showing that it waits.
    auto dashCaption = panel.dashCaption.lock();
    if (dashCaption && !(rebinding && rebinding->caption.lock() == dashCaption))
        showOnCap(*dashCaption, dashGlyph(flagIndex));
    context->requestRedraw();
}

std::string OptionsState::dashGlyph(unsigned flagIndex) const
{
    // The binding is looked up by name, so index 0 becomes "player1", the reverse of
    // indexOfPlayer. The glyph follows the panel's current style, so the same button can read
    // differently on two panels.
    const std::string playerName = "player" + std::to_string(flagIndex + 1);
    return padButtonGlyph(context->settingsManager->getDashButton(playerName), padPanels[flagIndex].style);
}

bool OptionsState::menuCommand(MenuCommand command)
{
    return command == MenuCommand::Back ? backToMainMenu() : GameState::menuCommand(command);
}

void OptionsState::startRebinding(const std::string& playerName, const std::string& action,
                                  const std::shared_ptr<gui::Group>& caption)
{
    // Only an entered screen has caps, and the bindings they show.
    if (!context)
        return;
    // Ends an earlier wait first and gives its cap its name back, so no more than one cap shows
    // the waiting mark. Pressing the waiting cap again restarts its wait.
    cancelRebinding();
    rebinding = Rebinding{playerName, action, caption};
    showOnCap(*caption, waitingCaption);
    // Clears a refusal left from the attempt before.
    showMessage("");
}

void OptionsState::cancelRebinding()
{
    // Makes the call harmless when nothing waits, as when startRebinding calls it for a first cap.
    if (!rebinding)
        return;
    auto* settings = context->settingsManager;
    if (auto caption = rebinding->caption.lock())
    {
        // The text comes from the settings, not from what the cap showed before. A binding written
        // just before this call therefore appears as the new name, and a refused or abandoned one
        // as the old name.
        showOnCap(*caption, rebinding->action.empty()
                                ? dashGlyph(indexOfPlayer(rebinding->playerName))
                                : keyCodeToName.at(settings->getKeyBinding(rebinding->playerName, rebinding->action)));
    }
    // Last, because the lines above still read the player and action from it.
    rebinding.reset();
}

void OptionsState::bindKey(int key)
{
    // A key without a name is ignored and the wait goes on. This also means that what gets bound
    // here can be found by the keyCodeToName.at calls that draw the caps.
    auto name = keyCodeToName.find(key);
    if (!rebinding || name == keyCodeToName.end())
        return;

    // Keys the game keeps for itself, then keys another action already has.
    std::string refusal;
    if (key == sf::Keyboard::Escape)
        refusal = "Escape closes the game: it can't be bound";
    else if (key == sf::Keyboard::Space)
        refusal = "Space belongs to the game: it can't be bound";
    else if (key == sf::Keyboard::P)
        refusal = "P pauses the game: it can't be bound";
    auto* settings = context->settingsManager;
    // Looks through the five actions of each player, as they may share one keyboard. The loop's
    // condition skips the search when the key is already refused, and ends it after the first
    // clash, since the break leaves just the inner loop.
    for (unsigned number = 1; number <= maximumPlayers && refusal.empty(); ++number)
    {
        const std::string playerName = "player" + std::to_string(number);
        for (const char* action : actions)
        {
            // The action being bound is left out of the search, so pressing the key it already has
            // is accepted and changes nothing.
            const bool same = playerName == rebinding->playerName && action == rebinding->action;
            if (!same && settings->getKeyBinding(playerName, action) == key)
            {
                refusal = name->second + " is already player " + std::to_string(number) + "'s " + action;
                break;
            }
        }
    }

    const std::string setting = rebinding->playerName + "." + rebinding->action;
    if (refusal.empty())
    {
        // Written before cancelRebinding, which redraws the cap from this setting and forgets
        // which player and action were waiting.
        settings->getKeyBinding(rebinding->playerName, rebinding->action) = key;
        Debug::log<OptionsState>("Bound " + name->second + " to " + setting, LogLevel::Info);
    }
    else
    {
        Debug::log<OptionsState>("Refused " + name->second + " for " + setting + ": " + refusal, LogLevel::Info);
    }
    cancelRebinding();
    // An accepted key passes an empty text, which leaves the message line blank.
    showMessage(refusal);
}

void OptionsState::bindButton(unsigned button, GamepadStyle style)
{
    // As with keys, a button without a name leaves the cap waiting.
    auto name = buttonNames.find(static_cast<Button>(button));
    if (!rebinding || name == buttonNames.end())
        return;

    const std::string setting = rebinding->playerName + ".dashButton";
    std::string refusal;
    // Start is the one named button refused. Other players' dash buttons aren't compared, because
    // each player claims a gamepad of their own. The style serves only to name the button as it is
    // printed on that gamepad.
    if (static_cast<Button>(button) == Button::Start)
        refusal = padButtonName(Button::Start, style) + " pauses the game: it can't dash";
    if (refusal.empty())
    {
        // The new button has to be stored before the wait ends, as the dash cap then takes its
        // glyph from here.
        context->settingsManager->getDashButton(rebinding->playerName) = static_cast<Button>(button);
        Debug::log<OptionsState>("Bound " + name->second + " to " + setting, LogLevel::Info);
    }
    else
    {
        Debug::log<OptionsState>("Refused " + name->second + " for " + setting + ": " + refusal, LogLevel::Info);
    }
    cancelRebinding();
    showMessage(refusal);
}

void OptionsState::showMessage(const std::string& text)
{
    if (auto label = message.lock())
        label->setText(text);
}

bool OptionsState::isStill() const
{
    // Holds although gamepads can come and go by themselves: showGamepadOf asks for a redraw when
    // it changes a panel.
    return true;
}
