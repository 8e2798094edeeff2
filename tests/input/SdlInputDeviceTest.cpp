// The gamepads through SDL, on virtual pads laid out as real ones: each
// physical button, stick and d-pad reads as its place on the standard
// layout, whatever the pad's driver numbers it.

#include "input/SdlInputDevice.hpp"

#include "support/LogCapture.hpp"
#include "support/TempFolder.hpp"
#include "support/VirtualPad.hpp"

#include <SDL.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int none = -1;

// Each raw button of the pad, as its driver numbers them, and the button of
// the standard layout it is (none for those the game has no use for).
struct RawButton
{
    int raw;
    int standard;
};

struct LayoutCase
{
    PadLayout layout;
    GamepadStyle style;
    std::vector<RawButton> buttons;
    // Up, down, left and right as raw buttons; empty where the d-pad is a hat.
    std::vector<int> dpadButtons;
    // The raw axes of the left stick (x, y), the right one, and the right
    // trigger (none where it is a button).
    int leftX, leftY, rightX, rightY, rightTrigger;
};

constexpr int A = static_cast<int>(Button::A);
constexpr int B = static_cast<int>(Button::B);
constexpr int X = static_cast<int>(Button::X);
constexpr int Y = static_cast<int>(Button::Y);
constexpr int LB = static_cast<int>(Button::LeftButton);
constexpr int RB = static_cast<int>(Button::RightButton);
constexpr int Back = static_cast<int>(Button::Back);
constexpr int Start = static_cast<int>(Button::Start);
constexpr int LS = static_cast<int>(Button::LeftStick);
constexpr int RS = static_cast<int>(Button::RightStick);
constexpr int LT = static_cast<int>(Button::LeftTrigger);
constexpr int RT = static_cast<int>(Button::RightTrigger);

const std::vector<RawButton> xpadButtons = {{0, A}, {1, B},     {2, X},     {3, Y},  {4, LB}, {5, RB},
                                            {6, Back}, {7, Start}, {8, none}, {9, LS}, {10, RS}};

const LayoutCase layoutCases[] = {
    {padLayouts::xbox360, GamepadStyle::Xbox, xpadButtons, {}, 0, 1, 3, 4, 5},
    {padLayouts::xbox360Wireless, GamepadStyle::Xbox, xpadButtons, {13, 14, 11, 12}, 0, 1, 3, 4, 5},
    // Cross, Circle, Triangle, Square: Triangle is the top button and Square
    // the left; L2 and R2 also report as buttons, which are not Back and Start.
    {padLayouts::playStation4,
     GamepadStyle::PlayStation,
     {{0, A}, {1, B}, {2, Y}, {3, X}, {4, LB}, {5, RB}, {6, none}, {7, none}, {8, Back}, {9, Start}, {10, none},
      {11, LS}, {12, RS}},
     {},
     0, 1, 3, 4, 5},
    // B, A, X, Y by the letters printed on them: the bottom, right, top and
    // left buttons. ZL and ZR are buttons; Capture and Home mean nothing here.
    {padLayouts::switchPro,
     GamepadStyle::Nintendo,
     {{0, A}, {1, B}, {2, Y}, {3, X}, {4, none}, {5, LB}, {6, RB}, {7, LT}, {8, RT}, {9, Back}, {10, Start},
      {11, none}, {12, LS}, {13, RS}},
     {},
     0, 1, 2, 3, none},
};

std::set<int> buttonsDown(SdlInputDevice& device)
{
    std::set<int> down;
    for (unsigned button = 0; button < buttonCount; ++button)
    {
        if (device.isButtonPressed(0, button))
            down.insert(static_cast<int>(button));
    }
    return down;
}

sf::Vector2f dpadOf(SdlInputDevice& device)
{
    return {device.getAxisPosition(0, sf::Joystick::PovX), device.getAxisPosition(0, sf::Joystick::PovY)};
}

std::vector<GamepadEvent::Kind> kindsOf(const std::vector<GamepadEvent>& events)
{
    std::vector<GamepadEvent::Kind> kinds;
    for (const GamepadEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

using Kind = GamepadEvent::Kind;

} // namespace

TEST(SdlInputDeviceTest, EveryPadReadsOnTheStandardLayout)
{
    for (const LayoutCase& pad : layoutCases)
    {
        SCOPED_TRACE(pad.layout.description);
        auto device = makeVirtualPadDevice();
        VirtualPad virtualPad(pad.layout);
        const std::vector<GamepadEvent> events = device->pollGamepadEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Connected);
        EXPECT_EQ(events[0].gamepad, 0u);
        EXPECT_TRUE(device->isJoystickConnected(0));
        EXPECT_EQ(device->getGamepadStyle(0), pad.style);
        EXPECT_EQ(device->getGamepadName(0), virtualPad.name);
        // At rest nothing is down, the triggers included.
        EXPECT_TRUE(buttonsDown(*device).empty());
        EXPECT_EQ(device->getAxisPosition(0, sf::Joystick::R), 0);

        for (const RawButton& button : pad.buttons)
        {
            SCOPED_TRACE("raw button " + std::to_string(button.raw));
            virtualPad.setButton(button.raw, true);
            device->pollGamepadEvents();
            EXPECT_EQ(buttonsDown(*device), button.standard == none ? std::set<int>{} : std::set<int>{button.standard});
            EXPECT_EQ(dpadOf(*device), sf::Vector2f(0, 0));
            virtualPad.setButton(button.raw, false);
        }

        // The d-pad, down and right positive, on a hat or on buttons alike.
        const sf::Vector2f directions[] = {{0, -100}, {0, 100}, {-100, 0}, {100, 0}};
        const Uint8 hats[] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
        for (int direction = 0; direction < 4; ++direction)
        {
            SCOPED_TRACE("d-pad direction " + std::to_string(direction));
            if (pad.dpadButtons.empty())
                virtualPad.setHat(hats[direction]);
            else
                virtualPad.setButton(pad.dpadButtons[direction], true);
            device->pollGamepadEvents();
            EXPECT_EQ(dpadOf(*device), directions[direction]);
            EXPECT_TRUE(buttonsDown(*device).empty());
            if (pad.dpadButtons.empty())
                virtualPad.setHat(SDL_HAT_CENTERED);
            else
                virtualPad.setButton(pad.dpadButtons[direction], false);
        }
        device->pollGamepadEvents();
        EXPECT_EQ(dpadOf(*device), sf::Vector2f(0, 0));

        // The sticks from -100 to 100; a trigger pulled all the way is its button.
        virtualPad.setAxis(pad.leftX, 32767);
        virtualPad.setAxis(pad.leftY, -32768);
        virtualPad.setAxis(pad.rightX, -16384);
        virtualPad.setAxis(pad.rightY, 16384);
        if (pad.rightTrigger == none)
            virtualPad.press("righttrigger");
        else
            virtualPad.setAxis(pad.rightTrigger, 32767);
        device->pollGamepadEvents();
        EXPECT_FLOAT_EQ(device->getAxisPosition(0, sf::Joystick::X), 100);
        EXPECT_FLOAT_EQ(device->getAxisPosition(0, sf::Joystick::Y), -100);
        EXPECT_NEAR(device->getAxisPosition(0, sf::Joystick::U), -50, 0.01);
        EXPECT_NEAR(device->getAxisPosition(0, sf::Joystick::V), 50, 0.01);
        EXPECT_FLOAT_EQ(device->getAxisPosition(0, sf::Joystick::R), 100);
        EXPECT_FLOAT_EQ(device->getAxisPosition(0, sf::Joystick::Z), 0);
        EXPECT_EQ(buttonsDown(*device), std::set<int>{RT});
    }
}

TEST(SdlInputDeviceTest, PadsTakeTheLowestFreeNumberAndKeepItWhileOthersComeAndGo)
{
    auto device = makeVirtualPadDevice();
    auto first = std::make_unique<VirtualPad>(padLayouts::xbox360);
    VirtualPad second(padLayouts::playStation4);
    std::vector<GamepadEvent> events = device->pollGamepadEvents();
    ASSERT_EQ(kindsOf(events), (std::vector<Kind>{Kind::Connected, Kind::Connected}));
    EXPECT_EQ(events[0].gamepad, 0u);
    EXPECT_EQ(events[1].gamepad, 1u);

    first.reset();
    events = device->pollGamepadEvents();
    ASSERT_EQ(kindsOf(events), std::vector<Kind>{Kind::Disconnected});
    EXPECT_EQ(events[0].gamepad, 0u);
    EXPECT_FALSE(device->isJoystickConnected(0));
    // The one left is still number 1, and still reads.
    second.setButton(3, true);
    device->pollGamepadEvents();
    EXPECT_TRUE(device->isButtonPressed(1, static_cast<unsigned>(Button::X)));
    EXPECT_EQ(device->getGamepadStyle(1), GamepadStyle::PlayStation);

    VirtualPad third(padLayouts::switchPro);
    events = device->pollGamepadEvents();
    ASSERT_EQ(kindsOf(events), std::vector<Kind>{Kind::Connected});
    EXPECT_EQ(events[0].gamepad, 0u);
    EXPECT_EQ(device->getGamepadStyle(0), GamepadStyle::Nintendo);
    // Numbers past the fourth are no gamepads.
    EXPECT_FALSE(device->isJoystickConnected(4));
    EXPECT_FALSE(device->isButtonPressed(7, 0));
}

TEST(SdlInputDeviceTest, APressIsAnEventOnceAndTheDpadIsNoButton)
{
    auto device = makeVirtualPadDevice();
    VirtualPad pad(padLayouts::xbox360);
    device->pollGamepadEvents();

    pad.setButton(2, true);
    pad.setHat(SDL_HAT_DOWN);
    std::vector<GamepadEvent> events = device->pollGamepadEvents();
    ASSERT_EQ(kindsOf(events), std::vector<Kind>{Kind::ButtonPressed});
    EXPECT_EQ(events[0].gamepad, 0u);
    EXPECT_EQ(events[0].button, Button::X);
    // Held, it is no new press.
    EXPECT_TRUE(device->pollGamepadEvents().empty());
}

TEST(SdlInputDeviceTest, AJoystickSdlHasNoMappingForIsLeftOutAndNamedInTheLog)
{
    LogCapture log;
    auto device = makeVirtualPadDevice();
    VirtualPad unknown("Home-made pad", 0x1234, 0x5678, 4, 2);
    EXPECT_TRUE(device->pollGamepadEvents().empty());
    EXPECT_FALSE(device->isJoystickConnected(0));
    const std::vector<std::string> lines = log.linesOf("SdlInputDevice");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"Home-made pad\""), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("gamecontrollerdb.txt"), std::string::npos) << lines.back();
    EXPECT_EQ(lines.back().find("[WARNING]"), 0u) << lines.back();
}

TEST(SdlInputDeviceTest, MappingsComeFromTheMappingFileAndFromTheEnvironment)
{
    LogCapture log;
    TempFolder folder("ostrel-mappings");
    // Two pads SDL does not know; the file lays out the first, with its
    // bottom button on raw 2, the environment the second.
    const std::string fileGuid = VirtualPad::virtualGuid(0x1234, 0x5678);
    const std::string environmentGuid = VirtualPad::virtualGuid(0x1234, 0x5679);
    // Another platform's line for the same pad would replace the first if
    // it were read.
    folder.write("gamecontrollerdb.txt",
                 "# Our own pads\n"
                 "\n" +
                     fileGuid + ",Home-made pad,a:b2,b:b3,x:b0,y:b1,start:b4,leftx:a0,lefty:a1,platform:Linux,\r\n" +
                     "not a mapping at all\n" + fileGuid + ",Home-made pad,a:b3,b:b2,x:b1,y:b0,platform:Windows,\n");
    setenv("SDL_GAMECONTROLLERCONFIG", (environmentGuid + ",Second pad,a:b1,b:b0,x:b3,y:b2,start:b4").c_str(), 1);
    auto device = makeVirtualPadDevice(folder.file("gamecontrollerdb.txt"));
    unsetenv("SDL_GAMECONTROLLERCONFIG");

    VirtualPad fromFile("Home-made pad", 0x1234, 0x5678, 5, 2);
    VirtualPad fromEnvironment("Second pad", 0x1234, 0x5679, 5, 2);
    EXPECT_EQ(device->pollGamepadEvents().size(), 2u);
    fromFile.setButton(2, true);
    fromEnvironment.setButton(1, true);
    device->pollGamepadEvents();
    EXPECT_TRUE(device->isButtonPressed(0, static_cast<unsigned>(Button::A)));
    EXPECT_TRUE(device->isButtonPressed(1, static_cast<unsigned>(Button::A)));

    const std::string path = folder.file("gamecontrollerdb.txt");
    EXPECT_TRUE(log.contains("[INFO][SdlInputDevice]Read 1 gamepad mappings from " + path));
    const std::vector<std::string> lines = log.linesOf("SdlInputDevice");
    bool badLineNamed = false;
    for (const std::string& line : lines)
        badLineNamed = badLineNamed || line.find("[WARNING][SdlInputDevice]" + path + " line 4 is no gamepad mapping") == 0;
    EXPECT_TRUE(badLineNamed);
}

TEST(SdlInputDeviceTest, AMappingFileThatCannotBeReadIsNamedAndThePadsStillWork)
{
    struct Case
    {
        const char* description;
        const char* reason;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a FIFO", "not a regular file but a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        {"a folder", "Is a directory", [](const std::string& path) { mkdir(path.c_str(), 0700); }},
        {"a file too large", "bytes allowed",
         [](const std::string& path) {
             FILE* file = std::fopen(path.c_str(), "w");
             std::fseek(file, static_cast<long>(SdlInputDevice::mappingFileLimit), SEEK_SET);
             std::fputc('\n', file);
             std::fclose(file);
         }},
    };
    for (const Case& fault : cases)
    {
        SCOPED_TRACE(fault.description);
        LogCapture log;
        TempFolder folder("ostrel-mappings");
        const std::string path = folder.file("gamecontrollerdb.txt");
        fault.make(path);
        auto device = makeVirtualPadDevice(path);
        VirtualPad pad(padLayouts::xbox360);
        EXPECT_EQ(device->pollGamepadEvents().size(), 1u);

        const std::vector<std::string> lines = log.linesOf("SdlInputDevice");
        bool named = false;
        for (const std::string& line : lines)
            named = named || (line.find("[WARNING][SdlInputDevice]Couldn't read gamepad mappings: " + path) == 0 &&
                              line.find(fault.reason) != std::string::npos);
        EXPECT_TRUE(named);
    }

    // No file at all is what most players have: nothing to say.
    LogCapture log;
    TempFolder folder("ostrel-mappings");
    auto device = makeVirtualPadDevice(folder.file("gamecontrollerdb.txt"));
    for (const std::string& line : log.linesOf("SdlInputDevice"))
        EXPECT_EQ(line.find("[WARNING]"), std::string::npos) << line;
}

TEST(SdlInputDeviceTest, RumbleReachesPadsWithMotorsAndOnlyThem)
{
    auto device = makeVirtualPadDevice();
    VirtualPad withMotors(padLayouts::playStation4, true);
    VirtualPad without(padLayouts::xbox360);
    device->pollGamepadEvents();

    EXPECT_TRUE(device->rumble(0, Rumble{1.0f, 0.5f, 100}));
    EXPECT_FALSE(device->rumble(1, Rumble{1.0f, 0.5f, 100}));
    EXPECT_FALSE(device->rumble(3, Rumble{1.0f, 0.5f, 100}));
    ASSERT_EQ(withMotors.rumbles.size(), 1u);
    EXPECT_EQ(withMotors.rumbles[0], (std::pair<Uint16, Uint16>(65535, 32767)));
    EXPECT_TRUE(without.rumbles.empty());
}
