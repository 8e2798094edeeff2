#pragma once

#include <sys/types.h>

#include <string>

// A virtual X server of our own for one test: started by the constructor on
// the first free display number, with one screen of the given size and bits
// per pixel (1920 x 1080 x 24 unless told otherwise), stopped by the
// destructor whatever happens.
// Throws std::runtime_error when no server could be started.
class XvfbDisplay
{
public:
    explicit XvfbDisplay(unsigned width = 1920, unsigned height = 1080, unsigned depth = 24);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The DISPLAY value, for example ":93".
    const std::string& name() const;
    int number() const;

    // Sets DISPLAY in this process, for tests that open windows themselves.
    void makeDefault() const;

private:
    bool tryStart(int candidate);

    std::string screenSize;
    void stop();

    std::string displayName;
    int displayNumber = -1;
    pid_t serverPid = -1;
};
