#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <chrono>
#include <functional>
#include <string>

class GameProcess;

// What the screens tests look at: screenshots compared with the staged
// pictures, pixel by pixel, within a small colour tolerance.

// The design size every screen is laid out for.
const sf::IntRect wholeScreen(0, 0, 1920, 1080);

// Polls the condition until it holds or the limit has passed; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// A picture of the staged runtime tree, by its path under assets/.
sf::Image loadStagedAsset(const std::string& relativePath);

// Whether a screenshot at the design size shows the main menu ready for
// input: its picture with the buttons over it. While the game loads, the
// window already shows the picture alone.
bool showsReadyMainMenu(const sf::Image& screen);

// Whether the Play button shows at its place on the main menu, plain or lit,
// whatever lies beneath it: the menu is ready even without its picture.
bool showsPlayButton(const sf::Image& screen);

// On the level picker that Play opens: Return plays the arena that has the
// focus (the one the settings name, else the first).
void playFocusedLevel(GameProcess& game);

// Whether every opaque pixel of the picture shows on the screen at the
// position, as the game draws a texture at its own size.
bool showsOpaquePartOf(const sf::Image& screen, const sf::Image& picture, sf::Vector2i position);

// The screen once the area no longer matches the image (or after the limit).
sf::Image screenChangedFrom(const GameProcess& game, const sf::Image& before, const sf::IntRect& area,
                            std::chrono::milliseconds limit = std::chrono::seconds(5));

// The screen once it has stayed the same for a few frames, so that nothing
// is caught halfway (hover looks, the last of a row of events).
sf::Image settledScreenshot(const GameProcess& game);

// The picture drawn over the background at the position with alpha blending,
// as the game draws a texture at its own size.
sf::Image drawOver(const sf::Image& background, const sf::Image& picture, sf::Vector2i position);

// The picture turned clockwise on screen by a multiple of 90 degrees.
sf::Image turnClockwise(const sf::Image& picture, int quarterTurns);

// The number of pixels of the area in which some colour channel of the two
// images differs by more than the tolerance.
int countDifferences(const sf::Image& first, const sf::Image& second, const sf::IntRect& area, int tolerance = 12);

// The smallest rectangle holding every differing pixel of the area; zero
// width and height when there is none.
sf::IntRect differenceBounds(const sf::Image& first, const sf::Image& second, const sf::IntRect& area,
                             int tolerance = 12);

// The smallest rectangle holding every pixel of the area with a channel above
// the threshold; zero width and height when the area is dark.
sf::IntRect litBounds(const sf::Image& image, const sf::IntRect& area, int threshold = 40);

// The number of pixels of the area whose every channel lies within the
// tolerance of the colour's.
int pixelsNear(const sf::Image& image, const sf::IntRect& area, sf::Color color, int tolerance = 30);

// The colours of a player's dash gauge: filling after a dash, lit when the
// next dash is ready.
const sf::Color gaugeFilling(255, 160, 40);
const sf::Color gaugeReady(90, 235, 255);

// The results' picture above the line the game writes under its title: it
// shows there alone once the results are up.
const sf::IntRect gameOverTitle(0, 0, 1920, 580);

// The average over the area of the largest channel difference per pixel.
double meanDifference(const sf::Image& first, const sf::Image& second, const sf::IntRect& area);

sf::Vector2f centreOf(const sf::IntRect& rectangle);

// Takes a screenshot of the game and keeps it as
// <build>/screenshots/e2e/<test case>/<name>.png for people to look at.
sf::Image takeScreenshot(const GameProcess& game, const std::string& name);
void keepScreenshot(const sf::Image& screenshot, const std::string& name);

// The number of times the part occurs in the text.
int countOccurrences(const std::string& text, const std::string& part);

// The settings text with the value of one "key = value" line replaced.
std::string withSetting(const std::string& settingsText, const std::string& key, const std::string& value);

// The value of the first "key = value" line; empty when there is none.
std::string settingValue(const std::string& settingsText, const std::string& key);

// Small maps of our own: no tiles, so the play screen is black but for the
// players, the bullets and the corners. Objects are map XML lines.
std::string playerObject(int id, int playerId, const std::string& texture, int x, int y);
std::string spawnerObject(int id, int x, int y, float facingX, float facingY, float fullAngle);
std::string mapWith(const std::string& objects);

// From the main menu to a match: clicks Play at `playButton` (in design
// pixels), or presses Return where Play has the focus, waits for the join
// screen and starts the match there with Return, among the seats the
// settings show joined. True once the match has started.
bool startMatchFromMenu(GameProcess& game, sf::Vector2i playButton);
bool startMatchWithReturn(GameProcess& game);
// Waits out the first round's opening, its countdown and each player's keys
// drawn by the character, for what is lit in play to be the play alone.
bool waitForTheOpeningToClear(GameProcess& game);
