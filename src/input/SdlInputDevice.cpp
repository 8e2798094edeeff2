/*
 * Presents SDL game controllers through the joystick calls the game uses, with the slots 0 to 3 as
 * gamepad numbers. The constructor starts SDL and loads the mappings; after that pollGamepadEvents
 * must run regularly, since it opens and closes pads and refreshes the state that the button and
 * axis getters read. The arrays gamepads and instanceIds run in parallel, and a null pointer in
 * the first marks a free slot. SDL speaks of a new pad by device index and of an open one by
 * instance id, which numberOf turns into a slot.
 */
#include "input/SdlInputDevice.hpp"

#include "core/Debug.hpp"
#include "core/RegularFile.hpp"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace
{

// Starting and quitting use the same set, because SDL counts the starts of each subsystem and
// needs matching quits.
constexpr Uint32 subsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
// SDL's axes run from -32768 to 32767; the device reports -100 to 100.
constexpr float sdlAxisRange = 32767.0f;
constexpr float axisRange = 100.0f;
// A trigger pulled this far (of 100) counts as its button held down.
constexpr float triggerPressed = 50.0f;

// Our buttons in order, as SDL names them; the triggers are SDL axes.
const SDL_GameControllerButton sdlButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
constexpr unsigned sdlButtonCount = sizeof(sdlButtons) / sizeof(sdlButtons[0]);
// Ten SDL buttons and two triggers make 12. The array index is also the Button value, so the
// entries must keep the order of the enum.
static_assert(sdlButtonCount + 2 == buttonCount, "every button but the triggers is an SDL button");

// Our button for an SDL button; false for those the game has no use for
// (the d-pad's, Guide, the paddles).
bool buttonFor(Uint8 sdlButton, Button& button)
{
    for (unsigned i = 0; i < sdlButtonCount; ++i)
    {
        if (sdlButtons[i] == sdlButton)
        {
            button = static_cast<Button>(i);
            return true;
        }
    }
    // The output is left untouched here, so callers must look at the result before using it.
    return false;
}

float scaled(Sint16 value)
{
    // SDL's range is one step longer below zero: -32768 would give about -100.003, so the lower
    // end is cut off at -100.
    return std::max(-axisRange, static_cast<float>(value) / sdlAxisRange * axisRange);
}

GamepadStyle styleOf(SDL_GameControllerType type)
{
    switch (type)
    {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return GamepadStyle::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return GamepadStyle::Nintendo;
    // Pads of an unknown type land here as well and get the Xbox letters.
    default:
        return GamepadStyle::Xbox;
    }
}

// The article is part of the text because the log line continues straight into it.
const char* styleName(GamepadStyle style)
{
    switch (style)
    {
    case GamepadStyle::PlayStation:
        return "a PlayStation";
    case GamepadStyle::Nintendo:
        return "a Nintendo";
    default:
        return "an Xbox";
    }
}

std::string guidOf(int deviceIndex)
{
    // A GUID is 16 bytes, written as 32 hex digits plus the closing null.
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), text, sizeof text);
    return text;
}

// The value of the line's "platform:" field, or empty when it has none.
std::string platformOf(const std::string& line)
{
    const std::string field = "platform:";
    const std::size_t at = line.find(field);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + field.size();
    // "platform:Linux," gives "Linux". Without a closing comma find returns npos, and the length
    // is then still larger than what remains, so substr takes the rest of the line.
    return line.substr(start, line.find(',', start) - start);
}

bool sameWithoutCase(const std::string& first, const std::string& second)
{
    // The sizes are compared first because std::equal reads as many characters from the second
    // string as the first one has.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

Uint16 motorStrength(float strength)
{
    // Clamped before the cast, since converting a float beyond the range of Uint16 is undefined. A
    // strength of 0.5 becomes 32767.
    return static_cast<Uint16>(std::min(std::max(strength, 0.0f), 1.0f) * 65535.0f);
}

} // namespace

SdlInputDevice::SdlInputDevice(const std::string& mappingFile, bool virtualPadsOnly)
    : virtualPadsOnly(virtualPadsOnly)
{
    // The game handles its own signals; SDL would turn them into quit
    // events nobody reads.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // Buttons by their place, also on Nintendo pads, whose letters sit
    // elsewhere: the settings' A is the bottom face button on every pad.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_OVERRIDE);
    // Without a window of SDL's own it cannot tell the focus; the input
    // registry asks SFML's window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    if (SDL_InitSubSystem(subsystems) != 0)
    {
        Debug::log<SdlInputDevice>(std::string("Couldn't start SDL's gamepad support, so only the keys play: ") +
                                       SDL_GetError(),
                                   LogLevel::Warning);
        // With started still false, readMappings and pollGamepadEvents return at once, no slot is
        // ever filled, and the destructor does not quit what never began.
        return;
    }
    started = true;
    SDL_version version;
    SDL_GetVersion(&version);
    Debug::log<SdlInputDevice>("Gamepads through SDL " + std::to_string(version.major) + "." +
                                   std::to_string(version.minor) + "." + std::to_string(version.patch) + ", " +
                                   std::to_string(SDL_GameControllerNumMappings()) + " mappings built in",
                               LogLevel::Info);
    // SDL reads this variable by itself while starting; the lookup here only serves the log.
    if (std::getenv(SDL_HINT_GAMECONTROLLERCONFIG) != nullptr)
        Debug::log<SdlInputDevice>("Gamepad mappings also come from SDL_GAMECONTROLLERCONFIG", LogLevel::Info);
    // Before the first poll, which opens the pads already plugged in.
    readMappings(mappingFile);
}

SdlInputDevice::~SdlInputDevice()
{
    // The pads are closed while the subsystem still runs, because quitting it would leave these
    // pointers dangling.
    for (auto*& gamepad : gamepads)
    {
        if (gamepad)
            SDL_GameControllerClose(gamepad);
        gamepad = nullptr;
    }
    if (started)
        SDL_QuitSubSystem(subsystems);
}

void SdlInputDevice::readMappings(const std::string& path)
{
    if (!started || path.empty())
        return;
    // Only a missing file is passed over in silence. Another access error goes on to the read,
    // whose failure is logged.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
        return;

    std::string content;
    std::string problem;
    if (!RegularFile::read(path, mappingFileLimit, content, problem))
    {
        Debug::log<SdlInputDevice>("Couldn't read gamepad mappings: " + problem, LogLevel::Warning);
        return;
    }

    const std::string platform = SDL_GetPlatform();
    unsigned added = 0;
    unsigned badLines = 0;
    std::istringstream lines(content);
    unsigned number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counted before comments and blank lines are skipped, so that the number in a warning
        // matches the line in an editor.
        ++number;
        // getline removes only the line feed, so a file with Windows line ends would keep a
        // carriage return on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        line.erase(0, start);
        // The database holds every platform's pads; another platform's
        // numbers mean other pads here.
        const std::string linePlatform = platformOf(line);
        // A line without a platform field is taken for every platform.
        if (!linePlatform.empty() && !sameWithoutCase(linePlatform, platform))
            continue;
        // SDL returns 1 for a new mapping and 0 for one that updates a known pad; both count as
        // added, and -1 is a failure.
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0)
        {
            ++added;
            continue;
        }
        // With eight bad lines, five are logged here and the summary after the loop speaks of 3
        // more.
        if (++badLines <= reportedBadLines)
            Debug::log<SdlInputDevice>(path + " line " + std::to_string(number) + " is no gamepad mapping: " +
                                           SDL_GetError(),
                                       LogLevel::Warning);
    }
    if (badLines > reportedBadLines)
        Debug::log<SdlInputDevice>(path + " has " + std::to_string(badLines - reportedBadLines) +
                                       " more lines that are no gamepad mappings",
                                   LogLevel::Warning);
    Debug::log<SdlInputDevice>("Read " + std::to_string(added) + " gamepad mappings from " + path, LogLevel::Info);
}

std::vector<GamepadEvent> SdlInputDevice::pollGamepadEvents()
{
    std::vector<GamepadEvent> events;
    if (!started)
        return events;
    // Pumping also brings every open gamepad's state up to date.
    SDL_Event event;
    // The queue is drained on each call. The joystick events are used for plugging in and out
    // because they also come for joysticks without a mapping, which openGamepad can then name in
    // the log. Their "which" field is a device index for an added pad but an instance id for a
    // removed one.
    while (SDL_PollEvent(&event) == 1)
    {
        if (event.type == SDL_JOYDEVICEADDED)
            openGamepad(event.jdevice.which, events);
        else if (event.type == SDL_JOYDEVICEREMOVED)
            closeGamepad(event.jdevice.which, events);
        else if (event.type == SDL_CONTROLLERBUTTONDOWN)
        {
            const unsigned id = numberOf(event.cbutton.which);
            Button button = Button::A;
            // Presses from a pad without a slot are dropped. The triggers never show up here,
            // since SDL reports them as axes; isButtonPressed is where they count as buttons.
            if (id < gamepadCount && buttonFor(event.cbutton.button, button))
                events.push_back({GamepadEvent::Kind::ButtonPressed, id, button});
        }
    }
    return events;
}

void SdlInputDevice::openGamepad(int deviceIndex, std::vector<GamepadEvent>& events)
{
    if (virtualPadsOnly && !SDL_JoystickIsVirtual(deviceIndex))
        return;
    const char* deviceName = SDL_JoystickNameForIndex(deviceIndex);
    const std::string name = deviceName ? deviceName : "unnamed joystick";
    // A joystick without a mapping has buttons, but no one knows which is which.
    if (!SDL_IsGameController(deviceIndex))
    {
        Debug::log<SdlInputDevice>("\"" + name + "\" (" + guidOf(deviceIndex) +
                                       ") is no gamepad SDL knows; a line for it in gamecontrollerdb.txt "
                                       "in the config folder makes it one",
                                   LogLevel::Warning);
        return;
    }
    // numberOf answers gamepadCount for an unknown id, so a smaller number means the pad already
    // has a slot. Opening it again would give one pad two numbers.
    if (numberOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) < gamepadCount)
        return;
    // The lowest free slot is taken: with pads in 0 and 2, a new one becomes 1, and the others
    // keep their numbers.
    auto freeSlot = std::find(gamepads.begin(), gamepads.end(), nullptr);
    if (freeSlot == gamepads.end())
    {
        Debug::log<SdlInputDevice>("\"" + name + "\" is left out: four gamepads are in use", LogLevel::Info);
        return;
    }
    SDL_GameController* gamepad = SDL_GameControllerOpen(deviceIndex);
    if (!gamepad)
    {
        Debug::log<SdlInputDevice>("Couldn't open \"" + name + "\": " + SDL_GetError(), LogLevel::Warning);
        return;
    }
    const unsigned id = static_cast<unsigned>(freeSlot - gamepads.begin());
    // The slot is filled before the log line below, because getGamepadStyle finds the pad through
    // it.
    gamepads[id] = gamepad;
    instanceIds[id] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad));
    Debug::log<SdlInputDevice>("Gamepad " + std::to_string(id) + " is \"" + name + "\", named as " +
                                   styleName(getGamepadStyle(id)) + " pad" +
                                   (SDL_GameControllerHasRumble(gamepad) ? ", with rumble" : ""),
                               LogLevel::Info);
    // Button::A only fills the field; no button went down.
    events.push_back({GamepadEvent::Kind::Connected, id, Button::A});
}

void SdlInputDevice::closeGamepad(int instanceId, std::vector<GamepadEvent>& events)
{
    const unsigned id = numberOf(instanceId);
    // SDL also announces the removal of joysticks that were never given a slot, such as unmapped
    // ones or a fifth pad.
    if (id >= gamepadCount)
        return;
    SDL_GameControllerClose(gamepads[id]);
    // Frees the slot for the next pad and keeps the getters from using a closed handle.
    gamepads[id] = nullptr;
    events.push_back({GamepadEvent::Kind::Disconnected, id, Button::A});
}

unsigned SdlInputDevice::numberOf(int instanceId) const
{
    for (unsigned id = 0; id < gamepadCount; ++id)
    {
        // The pointer is tested first because instanceIds keeps its old value after a close, and a
        // stale id must not match.
        if (gamepads[id] && instanceIds[id] == instanceId)
            return id;
    }
    return gamepadCount;
}

SDL_GameController* SdlInputDevice::gamepadAt(unsigned id) const
{
    // The getters take their pad from here, so an empty slot and a number out of range both come
    // back as null.
    return id < gamepadCount ? gamepads[id] : nullptr;
}

bool SdlInputDevice::isJoystickConnected(unsigned id)
{
    return gamepadAt(id) != nullptr;
}

bool SdlInputDevice::isButtonPressed(unsigned id, unsigned button)
{
    SDL_GameController* gamepad = gamepadAt(id);
    if (!gamepad || button >= buttonCount)
        return false;
    // Indices 0 to 9 are SDL buttons; 10 and 11 are the triggers, read below as axes.
    if (button < sdlButtonCount)
        return SDL_GameControllerGetButton(gamepad, sdlButtons[button]) == 1;
    const sf::Joystick::Axis trigger = static_cast<Button>(button) == Button::LeftTrigger ? sf::Joystick::Z
                                                                                        : sf::Joystick::R;
    // The raw trigger value has to reach 16384 of 32767 to come out at 50 or more.
    return getAxisPosition(id, trigger) >= triggerPressed;
}

float SdlInputDevice::getAxisPosition(unsigned id, sf::Joystick::Axis axis)
{
    SDL_GameController* gamepad = gamepadAt(id);
    if (!gamepad)
        return 0;
    // A d-pad direction is simply a button to SDL, so it counts as fully pushed or not at all.
    auto pressed = [gamepad](SDL_GameControllerButton button) {
        return SDL_GameControllerGetButton(gamepad, button) == 1 ? axisRange : 0.0f;
    };
    switch (axis)
    {
    case sf::Joystick::X:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_LEFTX));
    case sf::Joystick::Y:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_LEFTY));
    case sf::Joystick::U:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_RIGHTX));
    case sf::Joystick::V:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_RIGHTY));
    // SDL's trigger axes rest at 0 and do not go negative, so Z and R run from 0 to 100.
    case sf::Joystick::Z:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    case sf::Joystick::R:
        return scaled(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    case sf::Joystick::PovX:
        // Right alone gives 100, left alone -100, and both together cancel out to 0.
        return pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    case sf::Joystick::PovY:
        // Down is the positive side, as on SDL's stick axes, so that MenuInput can treat d-pad and
        // stick alike.
        return pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) - pressed(SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    return 0;
}

GamepadStyle SdlInputDevice::getGamepadStyle(unsigned id)
{
    SDL_GameController* gamepad = gamepadAt(id);
    // An empty slot answers Xbox, the same style an unknown pad gets.
    return gamepad ? styleOf(SDL_GameControllerGetType(gamepad)) : GamepadStyle::Xbox;
}

std::string SdlInputDevice::getGamepadName(unsigned id)
{
    SDL_GameController* gamepad = gamepadAt(id);
    const char* name = gamepad ? SDL_GameControllerName(gamepad) : nullptr;
    // The base class supplies the name for an empty slot and for a pad that SDL has no name for.
    return name ? name : InputDevice::getGamepadName(id);
}

bool SdlInputDevice::rumble(unsigned id, const Rumble& rumble)
{
    SDL_GameController* gamepad = gamepadAt(id);
    if (!gamepad || !SDL_GameControllerHasRumble(gamepad))
        return false;
    // A new rumble replaces one still running on the pad, and strengths of 0 stop it. False
    // therefore means either that the pad cannot rumble or that SDL refused the request.
    return SDL_GameControllerRumble(gamepad, motorStrength(rumble.low), motorStrength(rumble.high),
                                    rumble.milliseconds) == 0;
}
