#pragma once

#include "core/BotSkill.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsFile.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// The game's configuration, read from the settings file at start-up and
// written back at shut-down. Absent keys keep the values set here.
class SettingsManager
{
public:
    static SettingsManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // False when the file cannot be read or a key binding names no key or
    // Escape. A binding to P or Space takes the player's key of the shipped
    // settings instead, with a Warning.
    bool load();
    // Puts the typed values back and rewrites the file; only the bindings
    // changed since load are put, so the others keep the texts load read.
    void save();

    unsigned getFps();
    // 0 gives every game a seed of its own; any other number starts every
    // game alike, as a replay of the same inputs would.
    unsigned getSeed();
    // Online play: the steps between a key and its step on every machine
    // (0 to 4; the host's counts for everyone), and the players this
    // machine brings (1 to 3).
    unsigned getNetDelay();
    unsigned getNetPlayers();
    // The file name of the arena to play; empty for the first shipped one.
    std::string& getLevel();
    unsigned getWidth();
    unsigned getHeight();
    unsigned getPlayers();
    bool& getFullscreen();
    unsigned& getVolume();
    // The sound effects' volume, apart from the music's.
    unsigned& getEffects();
    // Whether gamepads shake when their player dies or is shoved.
    bool& getRumble();
    // The round wins that take a match, 1 to 9.
    unsigned& getRounds();
    // Whether the view shakes as a round's last player falls.
    bool& getScreenShake();
    // index 0 is player 1; throws std::out_of_range past the last player.
    std::vector<bool>::reference usesController(std::size_t index);
    // Throws std::out_of_range for an unknown player ("player1" to "player4")
    // or action ("up", "left", "down", "right", "dash").
    int& getKeyBinding(const std::string& playerName, const std::string& action);
    // The gamepad button that dashes, by its place on the pad (X is the left
    // face button); X unless the file says otherwise.
    // Throws std::out_of_range for an unknown player.
    Button& getDashButton(const std::string& playerName);
    // Who plays the seat (0 to 3) when nobody is at its keys: Off for a
    // person, else a computer player of that skill. Off for any other seat.
    BotSkill getBotSkill(unsigned seat) const;
    // Ignored for a seat beyond the fourth.
    void setBotSkill(unsigned seat, BotSkill skill);

    std::string settingsPath = "../config/settings.txt";
    SettingsFile settingsFile;
    unsigned fps = 60;
    unsigned seed = 0;
    unsigned netDelay = 2;
    unsigned netPlayers = 1;
    std::string level;
    unsigned width = 720;
    unsigned height = 480;
    bool fullscreen = false;
    std::vector<bool> useController;
    // Player name to action name to key code.
    std::unordered_map<std::string, std::unordered_map<std::string, int>> keyBindings;
    unsigned players = 1;
    unsigned volume = 1;
    // Like the other keys, added to a file without it only when changed.
    unsigned effects = 70;
    bool rumble = true;
    unsigned rounds = 3;
    bool screenShake = true;
    static constexpr unsigned maximumRounds = 9;
    // Player name to the gamepad button that dashes ("player1.dashButton").
    std::unordered_map<std::string, Button> dashButtons = {
        {"player1", Button::X}, {"player2", Button::X}, {"player3", Button::X}, {"player4", Button::X}};
    // The bindings and dash buttons as load found them, to tell what changed.
    std::unordered_map<std::string, std::unordered_map<std::string, int>> loadedKeyBindings;
    std::unordered_map<std::string, Button> loadedDashButtons;
    // "playerN.bot", by seat; written only once it differs from what load found.
    std::array<BotSkill, 4> botSkills{};
    std::array<BotSkill, 4> loadedBotSkills{};

private:
    SettingsManager() = default;

    // The key's whole number into field. A value that is no whole number
    // keeps the field as it is, one outside lowest to highest is moved to the
    // nearer end (or to belowLowest, when below); both with a Warning naming
    // the key and the value.
    void readNumber(const std::string& key, unsigned& field, unsigned lowest, unsigned highest)
    {
        readNumber(key, field, lowest, highest, lowest);
    }
    void readNumber(const std::string& key, unsigned& field, unsigned lowest, unsigned highest, unsigned belowLowest);
};
