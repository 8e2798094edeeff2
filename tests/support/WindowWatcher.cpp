/*
 * Counts the top-level windows that appear on a display, from the map events its root window
 * reports over a connection held for the watcher's lifetime.
 */
#include "support/WindowWatcher.hpp"

#include <X11/Xlib.h>

#include <stdexcept>

WindowWatcher::WindowWatcher(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        throw std::runtime_error("Could not connect to the X display " + displayName);
    // Children of the root are the top-level windows.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Waits until the server has handled the selection, so windows shown after construction are
    // noticed.
    XSync(display, False);
    connection = display;
}

WindowWatcher::~WindowWatcher()
{
    XCloseDisplay(static_cast<Display*>(connection));
}

int WindowWatcher::windowsShown()
{
    Display* display = static_cast<Display*>(connection);
    // Brings in the events the server has already sent, so the loop sees them all.
    XSync(display, False);
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display))
            ++shown;
    }
    return shown;
}
