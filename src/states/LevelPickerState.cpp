/*
 * Builds the level selection screen and starts the level picked on it. init finds the levels, gets
 * a picture of each from the thumbnail cache, lays the cards out in a grid with the random card
 * after the last one, and ties the cards to choose and chooseRandom. Both of these load the map
 * through the context and then replace this screen with the next. The card callbacks hold an index
 * into levels, so that list must not be reordered or shortened while the cards are up.
 */
#include "states/LevelPickerState.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/RandomGenerator.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Texture.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/LevelThumbnail.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenParts.hpp"

#include <SFML/Graphics/Color.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace
{

// Four cards a row, three rows, on the backdrop's panel.
constexpr unsigned cardColumns = 4;
// Cards and the pictures drawn for them share this size, so a picture is not scaled on its card.
const sf::Vector2u pictureSize(352, 198);
constexpr float firstCardX = 172;
constexpr float firstCardY = 214;
// A step is the picture's size plus a gap: 56 pixels between columns, and 80 between rows to hold
// the name.
constexpr float columnStep = 352 + 56;
constexpr float rowStep = 198 + 80;
constexpr float nameGap = 8;

const sf::Color frame(150, 160, 190);
const sf::Color litFrame(255, 196, 92);
const sf::Color greyFrame(80, 86, 100);

// The picture inside a frame of `thickness` pixels, lightened by `light`
// (negative darkens and takes the colour out).
sf::Image framed(const sf::Image& picture, sf::Color edge, unsigned thickness, float light)
{
    sf::Image result;
    const sf::Vector2u size = picture.getSize();
    result.create(size.x, size.y);
    for (unsigned y = 0; y < size.y; ++y)
    {
        for (unsigned x = 0; x < size.x; ++x)
        {
            // With a thickness of 3 and a width of 352, columns 0 to 2 and 349 to 351 belong to
            // the frame.
            const bool onEdge = x < thickness || y < thickness || x >= size.x - thickness || y >= size.y - thickness;
            if (onEdge)
            {
                result.setPixel(x, y, edge);
                continue;
            }
            sf::Color pixel = picture.getPixel(x, y);
            if (light < 0)
            {
                // The weights add up to 1, so the grey stays within a byte. At a light of -0.55
                // white becomes 255 * 0.45, stored as 114.
                const float grey = (pixel.r * 0.3f + pixel.g * 0.59f + pixel.b * 0.11f) * (1 + light);
                pixel = sf::Color(static_cast<sf::Uint8>(grey), static_cast<sf::Uint8>(grey),
                                  static_cast<sf::Uint8>(grey));
            }
            else if (light > 0)
            {
                const auto lift = [light](sf::Uint8 c) {
                    // Moves the channel part of the way to 255, so bright values cannot overflow:
                    // at 0.12 a 100 becomes 118 and 255 stays 255.
                    return static_cast<sf::Uint8>(std::min(255.f, c + (255 - c) * light));
                };
                pixel = sf::Color(lift(pixel.r), lift(pixel.g), lift(pixel.b));
            }
            result.setPixel(x, y, pixel);
        }
    }
    return result;
}

std::shared_ptr<gui::Label> cardLabel(const std::string& text, unsigned size, sf::Color colour, float centreX,
                                      float y)
{
    auto label = screenParts::createText(text, size, centreX, y, colour);
    // The cards beneath take the mouse.
    label->setTransparent(true);
    return label;
}

// The "Random" card: every arena's picture in a strip, under a question mark.
sf::Image randomPicture(const std::vector<const sf::Image*>& pictures)
{
    sf::Image result;
    result.create(pictureSize.x, pictureSize.y, sf::Color(14, 18, 30));
    if (pictures.empty())
        return result;
    // Five pictures give strips of 70 columns. Columns 350 and 351 would then ask for a sixth
    // picture, so the index below is capped and the last picture takes them. The lower bound of 1
    // there avoids dividing by zero if there were more pictures than columns.
    const unsigned strip = pictureSize.x / static_cast<unsigned>(pictures.size());
    for (unsigned x = 0; x < pictureSize.x; ++x)
    {
        const sf::Image& source = *pictures[std::min<std::size_t>(x / std::max(strip, 1u), pictures.size() - 1)];
        for (unsigned y = 0; y < pictureSize.y; ++y)
        {
            // The same x and y are read from the source, so a strip is a cut-out and not a
            // shrunken copy. getPixel does not check its bounds: every picture passed in must be
            // at least pictureSize.
            const sf::Color pixel = source.getPixel(x, y);
            // A third of each channel is at most 85, so adding 12 to the blue cannot overflow.
            result.setPixel(x, y, sf::Color(pixel.r / 3, pixel.g / 3, pixel.b / 3 + 12));
        }
    }
    return result;
}

std::string cardText(const Level& level)
{
    return level.shipped ? level.name : level.name + " (yours)";
}

} // namespace

// The returned reference points into the cache. A std::map does not move its entries when others
// are added, so init can keep pointers to earlier pictures while it asks for more.
const sf::Image& LevelPickerState::thumbnail(const std::string& path)
{
    struct stat status{};
    // A file that cannot be examined counts as modified at 0, so its picture is cached too and is
    // drawn again once the file has a real time.
    const long long modified = stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_mtime) : 0;
    auto known = thumbnails.find(path);
    if (known == thumbnails.end() || known->second.modified != modified)
    {
        Drawn drawn;
        drawn.modified = modified;
        drawn.image = LevelThumbnail::draw(path, context->assetManager->assetPath, pictureSize);
        // The drawing can come back empty. A plain picture of the full size takes its place,
        // because framed and randomPicture work pixel by pixel.
        if (drawn.image.getSize() != pictureSize)
            drawn.image.create(pictureSize.x, pictureSize.y, sf::Color(14, 18, 30));
        known = thumbnails.insert_or_assign(path, std::move(drawn)).first;
    }
    return known->second.image;
}

bool LevelPickerState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    if (auto jukebox = context->gameObjectManager->findObject("Jukebox"))
        jukebox->setActive(true);

    auto& gui = *context->gui;
    // The gui is shared through the context, so what it still holds is cleared before this screen
    // adds its own widgets.
    gui.removeAllWidgets();
    AssetManager& assets = *context->assetManager;

    auto backdrop = std::make_shared<gui::Texture>();
    const std::string backdropPath = assets.assetPath + assetFiles::levelsScreen.file;
    // A backdrop that fails to load is only logged; init carries on with the cards.
    if (!backdrop->load(backdropPath))
        Debug::log<LevelPickerState>("Couldn't load the picture at: " + backdropPath, LogLevel::Warning);
    auto picture = gui::Picture::create(backdrop);
    picture->setSize(sf::Vector2f(designWidth, designHeight));
    gui.add(picture, "");

    levels = LevelList::find(assets.assetPath + assetFiles::mapFolder, assetFiles::levelFolder,
                             context->settingsManager->getPlayers());
    const std::string& current = context->settingsManager->getLevel();
    std::shared_ptr<gui::BitmapButton> focused;
    std::shared_ptr<gui::BitmapButton> first;

    // One place is kept for "Random": of 14 levels 11 get a card, and the other 3 are reported in
    // the log below.
    std::size_t shown = std::min(levels.size(), cardsShown - 1);
    std::vector<const sf::Image*> playablePictures;
    auto* sounds = context->soundManager;
    const auto placeCard = [&](std::size_t index, const sf::Image& image, bool playable, const std::string& name,
                               const std::string& problem, std::function<void()> onPress) {
        // Index 5 is column 1 of row 1, which puts the card at x = 172 + 408 = 580 and y = 214 +
        // 278 = 492.
        const float x = firstCardX + columnStep * static_cast<float>(index % cardColumns);
        const float y = firstCardY + rowStep * static_cast<float>(index / cardColumns);
        gui::Texture normal;
        gui::Texture lit;
        // A card that cannot be played gets the same grey picture for both states, so it does not
        // light up under the mouse.
        normal.load(playable ? framed(image, frame, 3, 0) : framed(image, greyFrame, 3, -0.55f), name);
        lit.load(playable ? framed(image, litFrame, 5, 0.12f) : framed(image, greyFrame, 3, -0.55f), name + " lit");
        auto card = createScreenButton(normal, lit, {x, y}, sf::Vector2f(pictureSize), *sounds, std::move(onPress));
        card->setEnabled(playable);
        gui.add(card, "");
        const float centreX = x + static_cast<float>(pictureSize.x) / 2;
        gui.add(cardLabel(name, 28, playable ? sf::Color::White : sf::Color(140, 146, 160), centreX,
                          y + static_cast<float>(pictureSize.y) + nameGap),
                "");
        // The reason lies across the picture, starting 198 / 2 - 26 = 73 pixels below the card's
        // top.
        if (!playable)
            gui.add(cardLabel("Cannot be played:\n" + problem, 20, sf::Color(255, 170, 150), centreX,
                              y + static_cast<float>(pictureSize.y) / 2 - 26),
                    "");
        return card;
    };

    for (std::size_t i = 0; i < shown; ++i)
    {
        const Level& level = levels[i];
        const sf::Image& image = thumbnail(level.path);
        if (level.playable())
            playablePictures.push_back(&image);
        auto card = placeCard(i, image, level.playable(), cardText(level), level.problem,
                              [this, i] { choose(levels[i]); });
        if (!first && level.playable())
            first = card;
        // If several playable cards have the saved file name, the first of them gets the focus.
        if (level.playable() && level.file == current && !focused)
            focused = card;
    }
    // Takes the place right after the last level shown, and is disabled when no level with a card
    // can be played.
    auto random = placeCard(shown, randomPicture(playablePictures), !playablePictures.empty(), "Random",
                            "no level can be played", [this] { chooseRandom(); });
    // Added after the card so that it lies over the picture; 176 is half the card's width.
    gui.add(cardLabel("?", 120, sf::Color(255, 214, 140), firstCardX + columnStep * (shown % cardColumns) + 176,
                      firstCardY + rowStep * static_cast<float>(shown / cardColumns) + 20),
            "");
    if (levels.size() > shown)
        Debug::log<LevelPickerState>(std::to_string(levels.size() - shown) + " levels do not fit on the screen",
                                     LogLevel::Warning);

    gui.add(createScreenButton(*assets.getGuiTexture(assetFiles::backButton.key),
                               *assets.getGuiTexture(assetFiles::backButtonHover.key), {50, 50}, screenButtonSize,
                               *sounds, [this] { backToMainMenu(); }),
            "");
    // The saved level may be gone, unplayable or without a card; the focus then falls to the first
    // playable card, and to "Random" if there is none.
    gui.setFocusedWidget(focused ? focused : first ? first : random);
    return true;
}

void LevelPickerState::choose(const Level& level)
{
    // The first shipped level is what no choice plays: choosing it leaves
    // the settings as they were.
    std::string& setting = context->settingsManager->getLevel();
    // This holds only while the setting is empty. Once another level has been saved, choosing the
    // first shipped one writes its name like any other.
    const bool asWithout = setting.empty() && level.shipped && level.file == LevelList::shippedFiles().front();
    if (!asWithout)
        setting = level.file;
    Debug::log<LevelPickerState>("Chose level \"" + level.name + "\" from " + level.path, LogLevel::Info);
    // The level is loaded before the screen is replaced, so the next screen comes after the new
    // level and not before it.
    context->loadLevel(level.path);
    context->gameStateManager->replace(nextScreen);
}

void LevelPickerState::chooseRandom()
{
    std::vector<const Level*> playable;
    // Goes through the whole list and not just the cards, so a level that found no room on the
    // screen can still be picked.
    for (const Level& level : levels)
    {
        if (level.playable())
            playable.push_back(&level);
    }
    // With nothing playable there is no index to draw, so the screen stays as it is.
    if (playable.empty())
        return;
    RandomGenerator pick(RandomGenerator::freshSeed());
    const Level& level = *playable[pick.below(static_cast<std::uint32_t>(playable.size()))];
    // The setting stays as it was: Random picks again next time.
    Debug::log<LevelPickerState>("Random chose level \"" + level.name + "\" from " + level.path, LogLevel::Info);
    context->loadLevel(level.path);
    context->gameStateManager->replace(nextScreen);
}

bool LevelPickerState::menuCommand(MenuCommand command)
{
    return command == MenuCommand::Back ? backToMainMenu() : GameState::menuCommand(command);
}

bool LevelPickerState::isStill() const
{
    return true;
}
