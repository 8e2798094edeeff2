#include "support/ForeignWindow.hpp"

#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace
{
constexpr auto focusTimeout = std::chrono::seconds(5);
constexpr auto pollInterval = std::chrono::milliseconds(20);

// Focusing a window the server has not mapped yet is refused with an error
// that the default handler would end the test for.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}
} // namespace

ForeignWindow::ForeignWindow(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        throw std::runtime_error("Could not connect to the X display " + displayName);
    connection = display;
    XSetErrorHandler(ignoreXError);
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 1700, 900, 200, 120, 1,
                                 BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Another program");
    XMapRaised(display, window);
    XSync(display, False);
}

ForeignWindow::~ForeignWindow()
{
    auto* display = static_cast<Display*>(connection);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void ForeignWindow::takeFocus()
{
    auto* display = static_cast<Display*>(connection);
    const auto deadline = std::chrono::steady_clock::now() + focusTimeout;
    for (;;)
    {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        if (focused == window)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("The other window could not take the focus");
        // Not viewable yet: the map has not been handled.
        std::this_thread::sleep_for(pollInterval);
    }
}
