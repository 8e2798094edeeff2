#pragma once

#include "input/SdlInputDevice.hpp"

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A real pad as SDL's database knows it, by its GUID, and as Linux's drivers
// report it.
struct PadLayout
{
    const char* description;
    const char* guid;
};

namespace padLayouts
{
// xpad: the d-pad on a hat.
inline constexpr PadLayout xbox360{"Xbox 360 pad", "030000005e0400008e02000010010000"};
// xpad's wireless receiver: the d-pad on four buttons.
inline constexpr PadLayout xbox360Wireless{"Xbox 360 wireless pad", "030000005e040000a102000014010000"};
// hid-playstation: Cross, Circle, Triangle, Square, L1, R1, L2, R2, Share,
// Options, PS, L3, R3; the d-pad on a hat.
inline constexpr PadLayout playStation4{"PlayStation 4 pad", "030000004c050000cc09000011810000"};
// hid-nintendo: B, A, X, Y (south, east, north, west) first; the d-pad on a hat.
inline constexpr PadLayout switchPro{"Nintendo Switch Pro pad", "050000007e0500000920000001800000"};
} // namespace padLayouts

// A pad plugged in through SDL's virtual joystick with the raw buttons, axes
// and hat of a real pad, and that pad's mapping from SDL's database: SDL
// then reads it as it reads the real one. Needs SDL's joystick part started
// (an SdlInputDevice starts it); unplugged when destroyed, which must come
// before that device goes.
class VirtualPad
{
public:
    explicit VirtualPad(const PadLayout& layout, bool withRumble = false);
    // A pad SDL has no mapping for: buttons and axes, and no hat.
    VirtualPad(const std::string& name, Uint16 vendor, Uint16 product, int buttons, int axes);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Raw controls, as the pad's driver numbers them.
    void setButton(int button, bool down);
    // -32768 to 32767.
    void setAxis(int axis, Sint16 value);
    void setHat(Uint8 value);
    // The raw control that the pad's mapping gives a standard element
    // ("a", "dpdown", "start", "lefttrigger"): pressed or let go, however
    // the pad reports it (a button, a hat direction, an axis).
    void press(const std::string& element, bool down = true);
    // The raw axis of a stick's element ("leftx", "righty") to the value.
    void tilt(const std::string& element, Sint16 value);
    void unplug();

    // The GUID SDL gives a virtual pad of that vendor and product, without
    // the name's checksum, as mappings write it.
    static std::string virtualGuid(Uint16 vendor, Uint16 product);

    std::string name;
    Uint16 vendor = 0;
    Uint16 product = 0;
    // What the pad's motors were told, low and high frequency, in order.
    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    void attach(int buttons, int axes, int hats, bool withRumble);
    int deviceIndex() const;

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instanceId = -1;
    // The database's mapping: element to raw control ("b0", "h0.4", "a2").
    std::map<std::string, std::string> mapping;
};

// An input device as the game's, except that it sees only virtual pads and
// leaves out SDL's HIDAPI drivers, so that the machine's own pads stay out of
// tests, and that its keys are those the test holds down.
class VirtualPadDevice : public SdlInputDevice
{
public:
    explicit VirtualPadDevice(const std::string& mappingFile);
    bool isKeyPressed(int key) override { return keysDown.count(key) > 0; }

    std::set<int> keysDown;
};

std::shared_ptr<VirtualPadDevice> makeVirtualPadDevice(const std::string& mappingFile = "");
