#pragma once

#include <string>

// A small window of another X client on a display, as another program would
// show: mapped by the constructor, gone with the destructor. Throws
// std::runtime_error when the display cannot be reached.
class ForeignWindow
{
public:
    explicit ForeignWindow(const std::string& displayName);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    unsigned long id() const { return window; }
    // Gives it the keyboard focus, as a click on it under a desktop would, and
    // waits until the server says it has the focus.
    void takeFocus();

private:
    // An Xlib Display, kept opaque so users need no X11 headers.
    void* connection = nullptr;
    unsigned long window = 0;
};
