/*
 * Opens its own connection to the X server, fetches the window's icon property and copies the
 * first picture in it into an SFML image. The image stays empty unless the property has the right
 * type and enough data for the size it states. The property's memory and the connection are both
 * released before returning.
 */
#include "support/WindowIcon.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

sf::Image readWindowIcon(const std::string& displayName, unsigned long window)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        throw std::runtime_error("Could not connect to the X display " + displayName);

    Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    sf::Image icon;
    // Up to a 512 x 512 icon and its two size values.
    const long maximumItems = 2 + 512 * 512;
    // The property is only read, not deleted from the window. One of another type comes back with
    // no items and so fails the size check below.
    if (XGetWindowProperty(display, window, iconAtom, 0, maximumItems, False, XA_CARDINAL, &actualType,
                           &actualFormat, &items, &bytesAfter, &data) == Success &&
        data != nullptr)
    {
        // Xlib hands 32-bit items over as longs: width, height, then one ARGB
        // value per pixel, row by row.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        if (actualFormat == 32 && items >= 2)
        {
            unsigned long width = values[0];
            unsigned long height = values[1];
            // An icon over the limit arrives cut short and is left empty: 600 x 600 needs 360002
            // items, but at most 262146 are fetched.
            if (width > 0 && height > 0 && items >= 2 + width * height)
            {
                icon.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
                for (unsigned long y = 0; y < height; ++y)
                    for (unsigned long x = 0; x < width; ++x)
                    {
                        // Alpha is in the top byte: 0x80FF0000 is red at alpha 128.
                        unsigned long argb = values[2 + y * width + x];
                        icon.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                                      sf::Color((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                                                (argb >> 24) & 0xFF));
                    }
            }
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return icon;
}
