#pragma once

// Whether sound can reach a device. Without one (no sound card, no server)
// every play request would fail again on each frame and flood the error
// stream, so the jukebox stays silent instead.
class AudioOutput
{
public:
    static bool isAvailable();
};
