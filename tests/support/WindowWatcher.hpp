#pragma once

#include <string>

// Counts the top-level windows shown on a display from its construction on,
// so a test can prove that a program never opened a window, however briefly.
// Throws std::runtime_error when the display cannot be reached.
class WindowWatcher
{
public:
    explicit WindowWatcher(const std::string& displayName);
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    // Every window mapped since construction, shown windows of earlier
    // calls included.
    int windowsShown();

private:
    // An Xlib Display, kept opaque so users need no X11 headers.
    void* connection = nullptr;
    int shown = 0;
};
