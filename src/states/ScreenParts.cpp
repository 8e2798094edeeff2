/*
 * Makes the ready-styled widgets that a screen is put together from: texts, titles, framed plates,
 * veils and pictures. The create functions return a widget that is not yet in any GUI, while the
 * backdrop goes straight into the context's GUI and also wakes objects of the game world.
 */
#include "states/ScreenParts.hpp"

#include "core/Debug.hpp"
#include "assets/AssetFiles.hpp"
#include "core/DesignSize.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Graphics/Text.hpp>

namespace screenParts
{

// The origin sits halfway along the top edge and no size is set, so the position names the middle
// of that edge: with centreX 500, a label 200 wide spans 400 to 600.
std::shared_ptr<gui::Label> createText(const std::string& text, unsigned size, float centreX, float y,
                                       sf::Color colour)
{
    auto label = gui::Label::create(text);
    label->setTextSize(size);
    label->getRenderer()->setTextColor(colour);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setOrigin(0.5f, 0);
    label->setPosition(centreX, y);
    return label;
}

std::shared_ptr<gui::Label> createTitle(const std::string& text, unsigned size, float centreX, float y)
{
    auto title = createText(text, size, centreX, y, highlight);
    title->getRenderer()->setTextStyle(sf::Text::Bold);
    return title;
}

void addBackdrop(const ScreenContext& context)
{
    // An object that isn't found is skipped. Nothing here switches the objects off again.
    for (const char* name : {assetFiles::mainMenuScreen.key, "Jukebox"})
    {
        if (auto object = context.gameObjectManager->findObject(name))
            object->setActive(true);
    }
    // Later widgets lie over earlier ones, so call this before adding the rest of the screen, or
    // the veil covers it.
    context.gui->add(createVeil({0, 0}, {designWidth, designHeight}, backdropVeil), "");
}

std::shared_ptr<gui::Label> createFrame(sf::Vector2f position, sf::Vector2f size)
{
    auto label = gui::Label::create("");
    label->setPosition(position);
    label->setSize(size);
    label->getRenderer()->setBackgroundColor(plate);
    label->getRenderer()->setBorderColor(frame);
    label->getRenderer()->setBorders(3);
    return label;
}

// Unlike the framed plate, it takes its colour from the caller and has no visible border.
std::shared_ptr<gui::Label> createVeil(sf::Vector2f position, sf::Vector2f size, sf::Color colour)
{
    auto veil = gui::Label::create("");
    veil->setPosition(position);
    veil->setSize(size);
    veil->getRenderer()->setBackgroundColor(colour);
    veil->getRenderer()->setBorderColor(sf::Color::Transparent);
    return veil;
}

std::shared_ptr<gui::Picture> createPicture(const std::string& file, sf::Vector2f position, sf::Vector2f size)
{
    auto texture = std::make_shared<gui::Texture>();
    // The path is relative to the working directory. A failed load is only logged: the picture is
    // still made and placed, so callers get a widget either way.
    if (!texture->load("../assets/" + file))
        Debug::log("Screens", "Couldn't load picture at: ../assets/" + file, LogLevel::Warning);
    auto picture = gui::Picture::create(texture);
    picture->setPosition(position);
    picture->setSize(size);
    return picture;
}

} // namespace screenParts
