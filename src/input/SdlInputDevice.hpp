#pragma once

#include "input/SfmlInputDevice.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct _SDL_GameController;

// The keyboard through SFML and up to four gamepads through SDL's game
// controller API, whose mappings put every pad it knows on the standard
// layout. Only SDL's joystick and game controller parts are started; the
// window, keyboard and mouse stay SFML's.
class SdlInputDevice : public SfmlInputDevice
{
public:
    // Mappings come from SDL's own database, from SDL_GAMECONTROLLERCONFIG
    // and from the mapping file when there is one (a gamecontrollerdb.txt).
    // With virtualPadsOnly only pads made through SDL's virtual joystick are
    // opened, so that tests never see the machine's own.
    explicit SdlInputDevice(const std::string& mappingFile, bool virtualPadsOnly = false);
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    bool isJoystickConnected(unsigned id) override;
    bool isButtonPressed(unsigned id, unsigned button) override;
    float getAxisPosition(unsigned id, sf::Joystick::Axis axis) override;
    // Also brings the gamepads' state up to date: called once per frame.
    std::vector<GamepadEvent> pollGamepadEvents() override;
    GamepadStyle getGamepadStyle(unsigned id) override;
    std::string getGamepadName(unsigned id) override;
    bool rumble(unsigned id, const Rumble& rumble) override;

    // False when SDL could not start (then there are no gamepads, only keys).
    bool isStarted() const { return started; }
    // The mappings of a gamecontrollerdb.txt file, for this platform; lines
    // SDL cannot read are logged with the file's name and skipped. A file
    // that is not there is no fault: most players have none.
    void readMappings(const std::string& path);

    static constexpr unsigned gamepadCount = 4;
    // The community's whole database is under a megabyte.
    static constexpr std::size_t mappingFileLimit = 4 * 1024 * 1024;
    // Lines of a mapping file that are reported one by one; the rest are counted.
    static constexpr unsigned reportedBadLines = 5;

private:
    void openGamepad(int deviceIndex, std::vector<GamepadEvent>& events);
    void closeGamepad(int instanceId, std::vector<GamepadEvent>& events);
    // The gamepad's number, or gamepadCount when none of ours has the instance id.
    unsigned numberOf(int instanceId) const;
    _SDL_GameController* gamepadAt(unsigned id) const;

    std::array<_SDL_GameController*, gamepadCount> gamepads{};
    // SDL's instance id of each open gamepad, which its events carry.
    std::array<int, gamepadCount> instanceIds{};
    bool started = false;
    bool virtualPadsOnly = false;
};
