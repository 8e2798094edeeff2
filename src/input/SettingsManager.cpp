#include "input/SettingsManager.hpp"

#include "core/Constants.hpp"
#include "core/Debug.hpp"
#include "input/InputTypes.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

namespace
{

const char* const actionNames[] = {"up", "left", "down", "right", "dash"};
// The bindings of the settings file the game comes with, per player and action.
const char* const shippedKeys[4][5] = {{"W", "A", "S", "D", "LShift"},
                                       {"Up", "Left", "Down", "Right", "RShift"},
                                       {"I", "J", "K", "L", "U"},
                                       {"Numpad8", "Numpad4", "Numpad5", "Numpad6", "Numpad0"}};
constexpr unsigned largestFps = 1000;
// Steps of input delay online: more would feel slow on any link.
constexpr unsigned maximumNetDelay = 4;
constexpr unsigned anyNumber = std::numeric_limits<unsigned>::max();

// Optional sign, then decimal digits and nothing else. False for anything
// else ("12abc", "1e9", an empty value).
bool readWholeNumber(const std::string& text, long long& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    // Past the largest unsigned it only matters that it is too large.
    const long long ceiling = static_cast<long long>(anyNumber) + 1;
    value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = std::min(value * 10 + (text[i] - '0'), ceiling);
    }
    if (negative)
        value = -value;
    return true;
}

// A value of the file as the log shows it: quoted, and cut after 200
// characters (not inside a UTF-8 character), so that a huge value is not
// copied into the log whole.
std::string quoted(const std::string& value)
{
    constexpr std::size_t longestLogged = 200;
    if (value.size() <= longestLogged)
        return "\"" + value + "\"";
    std::size_t cut = longestLogged;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + value.substr(0, cut) + "\"... (" + std::to_string(value.size()) + " bytes)";
}

// Whether the button table has the name; if so, button becomes that button.
bool buttonNamed(const std::string& name, Button& button)
{
    for (const auto& [candidate, candidateName] : buttonNames)
    {
        if (candidateName == name)
        {
            button = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

SettingsManager* SettingsManager::getInstance()
{
    static SettingsManager instance;
    return &instance;
}

void SettingsManager::clear()
{
    // The file is not copyable, so the defaults are put back one by one.
    settingsPath = "../config/settings.txt";
    settingsFile.clear();
    fps = 60;
    seed = 0;
    netDelay = 2;
    netPlayers = 1;
    level.clear();
    width = 720;
    height = 480;
    fullscreen = false;
    useController.clear();
    keyBindings.clear();
    players = 1;
    volume = 1;
    effects = 70;
    rumble = true;
    rounds = 3;
    screenShake = true;
    for (auto& dashButton : dashButtons)
        dashButton.second = Button::X;
    loadedKeyBindings.clear();
    loadedDashButtons.clear();
    botSkills = {};
    loadedBotSkills = {};
}

bool SettingsManager::load()
{
    settingsFile.entries.clear();
    settingsFile.path = settingsPath;
    // The game opens its log first, and holding the log keeps every other
    // copy off this tree: no save of another copy can be under way.
    for (const std::string& removed : settingsFile.removeStaleTemporaries())
        Debug::log<SettingsManager>("Removed " + removed + ", left by a save that was cut short", LogLevel::Info);
    if (!settingsFile.read())
    {
        Debug::log<SettingsManager>("Couldn't load settings file! " + settingsFile.problem, LogLevel::Error);
        return false;
    }

    // 0 is no limit at all; a negative rate means nothing, so it keeps the default.
    readNumber("fps", fps, 0, largestFps, fps);
    readNumber("width", width, 0, anyNumber);
    readNumber("height", height, 0, anyNumber);
    settingsFile.getBool("fullscreen", fullscreen);
    readNumber("players", players, 1, maximumPlayers);
    readNumber("volume", volume, 0, maximumVolume);
    readNumber("effects", effects, 0, maximumVolume);
    settingsFile.getBool("rumble", rumble);
    readNumber("seed", seed, 0, anyNumber);
    readNumber("netDelay", netDelay, 0, maximumNetDelay);
    readNumber("netPlayers", netPlayers, 1, maximumPlayers - 1);
    settingsFile.getString("level", level);
    readNumber("rounds", rounds, 1, maximumRounds);
    settingsFile.getBool("screenShake", screenShake);

    // Shared by all twenty bindings: an absent binding takes the key of the
    // binding read just before it.
    std::string keyName;
    for (unsigned number = 1; number <= maximumPlayers; ++number)
    {
        std::string playerName = "player" + std::to_string(number);

        bool controller = false;
        settingsFile.getBool(playerName + ".useController", controller);
        Debug::log<SettingsManager>("Player " + std::to_string(number) + " uses Controller: " +
                                        (controller ? "TRUE" : "FALSE"),
                                    LogLevel::Info);
        useController.push_back(controller);

        for (std::size_t actionIndex = 0; actionIndex < std::size(actionNames); ++actionIndex)
        {
            const char* action = actionNames[actionIndex];
            std::string bindingKey = playerName + "." + action;
            settingsFile.getString(bindingKey, keyName);
            // Every binding must hold a real key, or the game would fail later mid-play.
            auto code = keyNameToCode.find(keyName);
            if (code == keyNameToCode.end())
            {
                Debug::log<SettingsManager>("Unknown key name " + quoted(keyName) + " for " + bindingKey,
                                            LogLevel::Error);
                return false;
            }
            // Escape closes the game wherever it is pressed.
            if (code->second == sf::Keyboard::Escape)
            {
                Debug::log<SettingsManager>("Key name \"Escape\" for " + bindingKey +
                                                " is kept for closing the game",
                                            LogLevel::Error);
                return false;
            }
            // P pauses and Space presses buttons on every screen: a player
            // given one of them plays with the key the game comes with.
            if (code->second == sf::Keyboard::P || code->second == sf::Keyboard::Space)
            {
                const char* shipped = shippedKeys[number - 1][actionIndex];
                Debug::log<SettingsManager>("Key name \"" + keyName + "\" for " + bindingKey +
                                                " belongs to the game; using " + shipped,
                                            LogLevel::Warning);
                code = keyNameToCode.find(shipped);
            }
            keyBindings[playerName][action] = code->second;
        }

        Button& dashButton = dashButtons[playerName];
        std::string buttonName;
        settingsFile.getString(playerName + ".dashButton", buttonName);
        Button named = dashButton;
        if (!buttonName.empty() && !buttonNamed(buttonName, named))
            Debug::log<SettingsManager>("Unknown button name " + quoted(buttonName) + " for " + playerName +
                                            ".dashButton; X dashes",
                                        LogLevel::Warning);
        // As the options screen refuses it.
        else if (named == Button::Start)
            Debug::log<SettingsManager>("Button \"Start\" for " + playerName +
                                            ".dashButton refused: Start pauses the game, so it can't dash; X dashes",
                                        LogLevel::Warning);
        else
            dashButton = named;

        std::string botName;
        settingsFile.getString(playerName + ".bot", botName);
        BotSkill& botSkill = botSkills[number - 1];
        botSkill = BotSkill::Off;
        if (!botName.empty() && !botSkillFromName(botName, botSkill))
            Debug::log<SettingsManager>("Unknown bot " + quoted(botName) + " for " + playerName +
                                            ".bot (OFF, EASY, NORMAL or HARD); a person plays",
                                        LogLevel::Warning);
    }
    loadedBotSkills = botSkills;
    loadedKeyBindings = keyBindings;
    loadedDashButtons = dashButtons;

    Debug::log<SettingsManager>("Loaded settings file", LogLevel::Info);
    return true;
}

void SettingsManager::save()
{
    settingsFile.setUnsigned("fps", fps);
    settingsFile.setUnsigned("width", width);
    settingsFile.setUnsigned("height", height);
    settingsFile.setBool("fullscreen", fullscreen);
    settingsFile.setUnsigned("players", players);
    settingsFile.setUnsigned("volume", volume);
    settingsFile.setUnsigned("effects", effects);
    settingsFile.setBool("rumble", rumble);
    // Without a choice the first shipped level is played, and the file
    // gains no line for it.
    if (!level.empty())
        settingsFile.setString("level", level);
    settingsFile.setUnsigned("rounds", rounds);
    settingsFile.setBool("screenShake", screenShake);
    for (unsigned index = 0; index < maximumPlayers && index < useController.size(); ++index)
        settingsFile.setBool("player" + std::to_string(index + 1) + ".useController", useController[index]);
    // Only what was rebound: a binding the file lacks (and took from the line
    // before it) stays without a line of its own.
    for (unsigned number = 1; number <= maximumPlayers; ++number)
    {
        std::string playerName = "player" + std::to_string(number);
        for (const char* action : actionNames)
        {
            auto binding = keyBindings.find(playerName);
            if (binding == keyBindings.end() || binding->second.count(action) == 0)
                continue;
            int code = binding->second.at(action);
            if (loadedKeyBindings[playerName].count(action) == 0 || loadedKeyBindings[playerName][action] != code)
                settingsFile.setString(playerName + "." + action, keyCodeToName.at(code));
        }
        auto dashButton = dashButtons.find(playerName);
        if (dashButton != dashButtons.end() &&
            (loadedDashButtons.count(playerName) == 0 || loadedDashButtons[playerName] != dashButton->second))
            settingsFile.setString(playerName + ".dashButton", buttonNames.at(dashButton->second));
        if (botSkills[number - 1] != loadedBotSkills[number - 1])
            settingsFile.setString(playerName + ".bot", botSkillName(botSkills[number - 1]));
    }

    if (settingsFile.modified)
    {
        settingsFile.modified = false;
        if (!settingsFile.write())
            Debug::log<SettingsManager>("Couldn't save settings file! " + settingsFile.problem, LogLevel::Error);
    }
}

void SettingsManager::readNumber(const std::string& key, unsigned& field, unsigned lowest, unsigned highest,
                                 unsigned belowLowest)
{
    std::string text = std::to_string(field);
    settingsFile.getString(key, text);
    long long value = 0;
    if (!readWholeNumber(text, value))
    {
        Debug::log<SettingsManager>("Value " + quoted(text) + " of " + key + " is not a whole number; using " +
                                        std::to_string(field),
                                    LogLevel::Warning);
        return;
    }
    if (value < static_cast<long long>(lowest) || value > static_cast<long long>(highest))
    {
        field = value < static_cast<long long>(lowest) ? belowLowest : highest;
        Debug::log<SettingsManager>("Value " + quoted(text) + " of " + key + " is outside " + std::to_string(lowest) +
                                        " to " + std::to_string(highest) + "; using " + std::to_string(field),
                                    LogLevel::Warning);
        return;
    }
    field = static_cast<unsigned>(value);
}

unsigned SettingsManager::getSeed()
{
    return seed;
}

unsigned SettingsManager::getNetDelay()
{
    return netDelay;
}

unsigned SettingsManager::getNetPlayers()
{
    return netPlayers;
}

std::string& SettingsManager::getLevel()
{
    return level;
}

unsigned SettingsManager::getFps()
{
    return fps;
}

unsigned SettingsManager::getWidth()
{
    return width;
}

unsigned SettingsManager::getHeight()
{
    return height;
}

unsigned SettingsManager::getPlayers()
{
    return players;
}

bool& SettingsManager::getFullscreen()
{
    return fullscreen;
}

unsigned& SettingsManager::getVolume()
{
    return volume;
}

unsigned& SettingsManager::getRounds()
{
    return rounds;
}

bool& SettingsManager::getScreenShake()
{
    return screenShake;
}

unsigned& SettingsManager::getEffects()
{
    return effects;
}

bool& SettingsManager::getRumble()
{
    return rumble;
}

std::vector<bool>::reference SettingsManager::usesController(std::size_t index)
{
    return useController.at(index);
}

int& SettingsManager::getKeyBinding(const std::string& playerName, const std::string& action)
{
    return keyBindings.at(playerName).at(action);
}

Button& SettingsManager::getDashButton(const std::string& playerName)
{
    return dashButtons.at(playerName);
}

BotSkill SettingsManager::getBotSkill(unsigned seat) const
{
    return seat < botSkills.size() ? botSkills[seat] : BotSkill::Off;
}

void SettingsManager::setBotSkill(unsigned seat, BotSkill skill)
{
    if (seat < botSkills.size())
        botSkills[seat] = skill;
}
