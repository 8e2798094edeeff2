#include "support/VirtualPad.hpp"

#include "input/SdlInputDevice.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace
{

// Two hexadecimal digits of the GUID at the byte, little-endian pairs read
// as one 16-bit number.
Uint16 guidWord(const std::string& guid, std::size_t byte)
{
    const unsigned low = static_cast<unsigned>(std::stoul(guid.substr(2 * byte, 2), nullptr, 16));
    const unsigned high = static_cast<unsigned>(std::stoul(guid.substr(2 * byte + 2, 2), nullptr, 16));
    return static_cast<Uint16>(low | (high << 8));
}

std::vector<std::string> fieldsOf(const std::string& mapping)
{
    std::vector<std::string> fields;
    std::istringstream stream(mapping);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    return fields;
}

int rumbleOf(void* pad, Uint16 low, Uint16 high)
{
    static_cast<VirtualPad*>(pad)->rumbles.emplace_back(low, high);
    return 0;
}

} // namespace

VirtualPad::VirtualPad(const PadLayout& layout, bool withRumble)
{
    const std::string guid = layout.guid;
    char* databaseMapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(layout.guid));
    if (!databaseMapping)
        throw std::runtime_error(std::string("SDL's database has no pad ") + layout.guid);
    const std::vector<std::string> fields = fieldsOf(databaseMapping);
    SDL_free(databaseMapping);

    // The raw controls the mapping uses tell how many the pad has.
    name = fields.at(1);
    int buttons = 0;
    int axes = 0;
    int hats = 0;
    for (std::size_t i = 2; i < fields.size(); ++i)
    {
        const std::size_t colon = fields[i].find(':');
        const std::string element = fields[i].substr(0, colon);
        const std::string control = fields[i].substr(colon + 1);
        if (element == "platform" || element == "hint" || element == "crc")
            continue;
        mapping[element] = control;
        const int number = std::stoi(control.substr(1));
        if (control[0] == 'b')
            buttons = std::max(buttons, number + 1);
        else if (control[0] == 'a')
            axes = std::max(axes, number + 1);
        else if (control[0] == 'h')
            hats = std::max(hats, number + 1);
    }
    vendor = guidWord(guid, 4);
    product = guidWord(guid, 8);
    attach(buttons, axes, hats, withRumble);

    // The database's mapping under the virtual pad's GUID; the game opens
    // the pad only when it polls, by when SDL knows it as a gamepad.
    std::string rekeyed = virtualGuid(vendor, product) + "," + name;
    for (const auto& [element, control] : mapping)
        rekeyed += "," + element + ":" + control;
    if (SDL_GameControllerAddMapping(rekeyed.c_str()) < 0)
        throw std::runtime_error(std::string("Couldn't map the virtual pad: ") + SDL_GetError());

    // A trigger on an axis rests at the axis's low end, not in its middle.
    for (const char* trigger : {"lefttrigger", "righttrigger"})
    {
        auto control = mapping.find(trigger);
        if (control != mapping.end() && control->second[0] == 'a')
            setAxis(std::stoi(control->second.substr(1)), -32768);
    }
}

VirtualPad::VirtualPad(const std::string& name, Uint16 vendor, Uint16 product, int buttons, int axes)
    : name(name), vendor(vendor), product(product)
{
    attach(buttons, axes, 0, false);
}

void VirtualPad::attach(int buttons, int axes, int hats, bool withRumble)
{
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // Not a game controller of its own: SDL would then lay it out itself.
    description.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    description.naxes = static_cast<Uint16>(axes);
    description.nbuttons = static_cast<Uint16>(buttons);
    description.nhats = static_cast<Uint16>(hats);
    description.vendor_id = vendor;
    description.product_id = product;
    description.name = name.c_str();
    description.userdata = this;
    if (withRumble)
        description.Rumble = rumbleOf;
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0)
        throw std::runtime_error(std::string("Couldn't attach a virtual pad: ") + SDL_GetError());
    joystick = SDL_JoystickOpen(index);
    instanceId = SDL_JoystickInstanceID(joystick);
}

VirtualPad::~VirtualPad()
{
    unplug();
}

std::string VirtualPad::virtualGuid(Uint16 vendor, Uint16 product)
{
    // The bus (0xff for virtual), the name's checksum (0 here), vendor,
    // product, version, 'v' and the joystick type, 16-bit words little-endian.
    char text[33];
    std::snprintf(text, sizeof text, "ff000000%02x%02x0000%02x%02x000000007600", vendor & 0xff, vendor >> 8,
                  product & 0xff, product >> 8);
    return text;
}

int VirtualPad::deviceIndex() const
{
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (SDL_JoystickGetDeviceInstanceID(index) == instanceId)
            return index;
    }
    return -1;
}

void VirtualPad::unplug()
{
    // SDL lets go of every virtual pad itself when it stops.
    if (!joystick || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
    {
        joystick = nullptr;
        return;
    }
    const int index = deviceIndex();
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (index >= 0)
        SDL_JoystickDetachVirtual(index);
}

void VirtualPad::setButton(int button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::setAxis(int axis, Sint16 value)
{
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

void VirtualPad::setHat(Uint8 value)
{
    SDL_JoystickSetVirtualHat(joystick, 0, value);
}

void VirtualPad::press(const std::string& element, bool down)
{
    const std::string& control = mapping.at(element);
    const int number = std::stoi(control.substr(1));
    if (control[0] == 'b')
        setButton(number, down);
    else if (control[0] == 'a')
        setAxis(number, down ? 32767 : -32768);
    else
        setHat(down ? static_cast<Uint8>(std::stoi(control.substr(control.find('.') + 1))) : SDL_HAT_CENTERED);
}

void VirtualPad::tilt(const std::string& element, Sint16 value)
{
    setAxis(std::stoi(mapping.at(element).substr(1)), value);
}

namespace
{

// Before SDL starts: HIDAPI opens the machine's pads behind the joystick
// list's back.
const std::string& withoutHidapi(const std::string& mappingFile)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    return mappingFile;
}

} // namespace

VirtualPadDevice::VirtualPadDevice(const std::string& mappingFile) : SdlInputDevice(withoutHidapi(mappingFile), true)
{
}

std::shared_ptr<VirtualPadDevice> makeVirtualPadDevice(const std::string& mappingFile)
{
    return std::make_shared<VirtualPadDevice>(mappingFile);
}
