#include "states/OptionsState.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "core/Game.hpp"
#include "core/GuiContext.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gameplay/SoundManager.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/CheckBoxRenderer.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Slider.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <functional>
#include <string>

namespace
{

const sf::Vector2f halfButtonSize(97, 48);
const sf::Vector2f optionRowSize(500, 48);
const sf::Vector2f checkboxSize(32, 32);
const sf::Vector2f sliderSize(200, 32);
const sf::Vector2f playersAreaSize(2000, 1000);
const sf::Vector2f playerPanelSize(playersAreaSize.x / 4, playersAreaSize.y / 4);
const sf::Vector2f keySlotSize(48, 46);
const sf::Vector2f controllerLabelSize(170, 48);

// Checkboxes and sliders sit a little above the bottom of their row.
const float rowControlY = optionRowSize.y - 1.25f * checkboxSize.y;

const std::array<const char*, 5> actions = {"up", "left", "down", "right", "dash"};

std::shared_ptr<gui::Picture> createPicture(const std::string& textureKey, const sf::Vector2f& position)
{
    auto picture = gui::Picture::create(AssetManager::getInstance()->getGuiTexture(textureKey));
    picture->setPosition(position.x, position.y);
    return picture;
}

// Black bold caption on a key cap or gamepad picture.
std::shared_ptr<gui::Label> createCaption(const std::string& text, const sf::Vector2f& position,
                                          const sf::Vector2f& size, unsigned textSize)
{
    auto label = gui::Label::create(text);
    label->setPosition(position.x, position.y);
    label->setSize(size);
    label->setTextSize(textSize);
    label->getRenderer()->setTextStyle(sf::Text::Bold);
    label->getRenderer()->setTextColor(sf::Color::Black);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    return label;
}

std::shared_ptr<gui::CheckBox> createCheckBox(bool checked, const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto checkBox = gui::CheckBox::create("");
    // Set before anything is connected, so building the screen triggers nothing.
    checkBox->setChecked(checked);
    checkBox->setSize(checkboxSize);
    checkBox->setRenderer(look);
    checkBox->onChange.connect([](bool) { SoundManager::getInstance()->play(SoundEffect::MenuPress); });
    return checkBox;
}

std::shared_ptr<gui::CheckBoxRenderer> createCheckBoxLook()
{
    auto* assets = AssetManager::getInstance();
    auto look = std::make_shared<gui::CheckBoxRenderer>();
    look->setTextureUnchecked(*assets->getGuiTexture(assetFiles::checkboxUnchecked.key));
    look->setTextureChecked(*assets->getGuiTexture(assetFiles::checkboxChecked.key));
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

bool OptionsState::init(Game& game)
{
    GameState::init(game);
    auto& gui = *getGuiContext().gui;
    gui.removeAllWidgets();

    auto* objects = GameObjectManager::getInstance();
    if (auto jukebox = objects->findObject("Jukebox"))
        jukebox->setActive(true);
    if (auto picture = objects->findObject(assetFiles::optionsScreen.key))
        picture->setActive(true);

    auto look = createCheckBoxLook();

    auto* states = GameStateManager::getInstance();
    auto back = createScreenButton(assetFiles::backButton.key, assetFiles::backButtonHover.key, {50, 50}, halfButtonSize * 2.f,
                                   [states] { states->changeState("MainMenuState"); });

    auto fullscreenRow = buildFullscreenRow(game, look);
    auto volumeRow = buildVolumeRow();
    auto effectsRow = buildEffectsRow();

    auto playersArea = createGroup({800, 200}, playersAreaSize);
    for (unsigned playerNumber = 1; playerNumber <= 4; ++playerNumber)
        playersArea->add(buildPlayerPanel(playerNumber, look), "");

    gui.add(back, "");
    gui.add(fullscreenRow, "");
    gui.add(volumeRow, "");
    gui.add(effectsRow, "");
    gui.add(playersArea, "");
    return true;
}

std::shared_ptr<gui::Group> OptionsState::buildFullscreenRow(Game& game,
                                                             const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto* settings = SettingsManager::getInstance();
    auto row = createGroup({200, 300}, optionRowSize);
    auto label = createPicture(assetFiles::fullscreenLabel.key, {0, 0});

    auto checkBox = createCheckBox(settings->getFullscreen(), look);
    checkBox->setPosition(optionRowSize.x - checkboxSize.x, rowControlY);
    // The game outlives every screen it shows.
    checkBox->onChange.connect([settings, &game](bool fullscreen) {
        settings->getFullscreen() = fullscreen;
        game.createWindow();
    });

    row->add(label, "");
    row->add(checkBox, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::buildVolumeRow()
{
    return buildSliderRow({200, 400}, assetFiles::volumeLabel.key, SettingsManager::getInstance()->getVolume(), [](float volume) {
        if (auto jukebox = GameObjectManager::getInstance()->findObject("Jukebox"))
        {
            if (auto audio = jukebox->getComponent<AudioComponent>())
                audio->setVolume(volume);
        }
    });
}

std::shared_ptr<gui::Group> OptionsState::buildEffectsRow()
{
    return buildSliderRow({200, 500}, assetFiles::effectsLabel.key, SettingsManager::getInstance()->getEffects(), [](float volume) {
        SoundManager* sounds = SoundManager::getInstance();
        sounds->setVolume(volume);
        // A sample at the new volume, so the player hears what was chosen.
        sounds->play(SoundEffect::MenuHover);
    });
}

std::shared_ptr<gui::Group> OptionsState::buildSliderRow(const sf::Vector2f& position, const std::string& labelKey,
                                                         unsigned& setting, std::function<void(float)> apply)
{
    auto row = createGroup(position, optionRowSize);
    auto label = createPicture(labelKey, {0, 0});

    auto slider = gui::Slider::create(0, 100);
    slider->setStep(1);
    slider->setChangeValueOnScroll(true);
    slider->setValue(static_cast<float>(setting));
    slider->setSize(sliderSize);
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
    slider->onValueChange.connect([&setting, apply, valueLabel](float newValue) {
        setting = static_cast<unsigned>(newValue);
        apply(newValue);
        if (auto label = valueLabel.lock())
            label->setText(std::to_string(setting));
    });

    const auto& renderer = slider->getRenderer();
    auto* assets = AssetManager::getInstance();
    renderer->setTextureTrack(*assets->getGuiTexture(assetFiles::sliderTrack.key));
    renderer->setTextureThumb(*assets->getGuiTexture(assetFiles::sliderThumb.key));
    renderer->setBorderColor(sf::Color::Transparent);
    renderer->setBorderColorHover(sf::Color::Transparent);

    row->add(label, "");
    row->add(slider, "");
    row->add(value, "");
    return row;
}

std::shared_ptr<gui::Group> OptionsState::buildPlayerPanel(unsigned playerNumber,
                                                           const std::shared_ptr<gui::CheckBoxRenderer>& look)
{
    auto* settings = SettingsManager::getInstance();
    const unsigned flagIndex = playerNumber - 1;
    const std::string playerName = "player" + std::to_string(playerNumber);
    const bool usesController = settings->usesController(flagIndex);

    const sf::Vector2f panelPosition((flagIndex % 2) * playerPanelSize.x, (flagIndex / 2) * playerPanelSize.y);
    auto panel = createGroup(panelPosition, playerPanelSize);

    auto checkBox = createCheckBox(usesController, look);
    checkBox->setPosition(5, 13);

    auto controllerLabel = createPicture(assetFiles::controllerLabel.key, {checkboxSize.x + 10, 5});
    controllerLabel->setSize(controllerLabelSize);

    auto keyboardGroup = gui::Group::create();
    keyboardGroup->setSize("100%", "100%");
    auto controllerGroup = gui::Group::create();
    controllerGroup->setSize("100%", "100%");

    // Key slots in the order up, left, down, right, dash: a cross and the dash apart.
    const float rowY = keySlotSize.y + controllerLabelSize.y + 15;
    const std::array<sf::Vector2f, 5> slotPositions = {
        sf::Vector2f(keySlotSize.x + 15, controllerLabelSize.y + 10),
        sf::Vector2f(10, rowY),
        sf::Vector2f(keySlotSize.x + 15, rowY),
        sf::Vector2f(2 * keySlotSize.x + 20, rowY),
        sf::Vector2f(5 * keySlotSize.x + 20, rowY),
    };
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        auto slot = createPicture(assetFiles::emptyKey.key, slotPositions[i]);
        slot->setSize(keySlotSize);
        const std::string& keyName = keyCodeToName.at(settings->getKeyBinding(playerName, actions[i]));
        // Letters fill the cap; longer names are smaller and a little lower.
        auto caption = createCaption(keyName, slotPositions[i], keySlotSize, keyName.size() == 1 ? 20 : 10);
        if (keyName.size() != 1)
            caption->getRenderer()->setPadding(0, 5, 0, 0);
        keyboardGroup->add(slot, "");
        keyboardGroup->add(caption, "");
    }

    // The gamepad controls the players use: the left stick and the X button.
    const sf::Vector2f stickPosition(20, rowY);
    const sf::Vector2f stickLabelSize(96, 92);
    auto stick = createPicture(assetFiles::emptyStick.key, stickPosition);
    stick->setSize(keySlotSize);
    auto stickLabel = createCaption("Left Stick",
                                    stickPosition + sf::Vector2f(stickLabelSize.x * 0.25f, keySlotSize.y),
                                    stickLabelSize, 20);
    const sf::Vector2f leftButtonPosition(4 * keySlotSize.x + 20, rowY);
    auto leftButton = createPicture(assetFiles::emptyButton.key, leftButtonPosition);
    leftButton->setSize(keySlotSize);
    auto leftButtonLabel = createCaption("X", leftButtonPosition, keySlotSize, 20);
    auto topButton = createPicture(assetFiles::emptyButton.key, {5 * keySlotSize.x + 15, controllerLabelSize.y + 15});
    topButton->setSize(keySlotSize);
    auto rightButton = createPicture(assetFiles::emptyButton.key, {6 * keySlotSize.x + 15, rowY});
    rightButton->setSize(keySlotSize);
    auto bottomButton =
        createPicture(assetFiles::emptyButton.key, {5 * keySlotSize.x + 15, 2 * keySlotSize.y + controllerLabelSize.y + 15});
    bottomButton->setSize(keySlotSize);
    for (const auto& widget : std::array<std::shared_ptr<gui::Widget>, 7>{
             stick, stickLabel, leftButton, leftButtonLabel, topButton, rightButton, bottomButton})
        controllerGroup->add(widget, "");

    keyboardGroup->setVisible(!usesController);
    controllerGroup->setVisible(usesController);

    std::weak_ptr<gui::Group> keyboard = keyboardGroup;
    std::weak_ptr<gui::Group> controller = controllerGroup;
    checkBox->onChange.connect([settings, flagIndex, keyboard, controller](bool useController) {
        settings->usesController(flagIndex) = useController;
        if (auto group = keyboard.lock())
            group->setVisible(!useController);
        if (auto group = controller.lock())
            group->setVisible(useController);
    });

    panel->add(checkBox, "");
    panel->add(controllerLabel, "");
    panel->add(keyboardGroup, "");
    panel->add(controllerGroup, "");
    return panel;
}

bool OptionsState::isStill() const
{
    return true;
}
