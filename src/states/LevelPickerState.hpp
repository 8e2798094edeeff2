#pragma once

#include "assets/LevelList.hpp"
#include "states/GameState.hpp"
#include "states/ScreenId.hpp"

#include <SFML/Graphics/Image.hpp>

#include <map>
#include <string>
#include <vector>

// The arenas to play, each a card with its picture, its name and, when it
// cannot be played, why; and "Random". Choosing one saves it in the settings,
// builds it and goes on to the next screen.
class LevelPickerState : public GameState
{
public:
    // Where choosing a level leads.
    static constexpr ScreenId nextScreen = ScreenId::Join;
    // As many cards as the panel holds, "Random" among them.
    static constexpr std::size_t cardsShown = 12;

    bool init(const ScreenContext& context) override;
    // Back returns to the main menu.
    bool menuCommand(MenuCommand command) override;
    bool isStill() const override;

    // The levels offered the last time the screen was entered.
    std::vector<Level> levels;

private:
    void choose(const Level& level);
    void chooseRandom();
    // The card picture of the map at `path`: drawn once for each version
    // of the file.
    const sf::Image& thumbnail(const std::string& path);

    struct Drawn
    {
        long long modified = 0;
        sf::Image image;
    };
    std::map<std::string, Drawn> thumbnails;
};
