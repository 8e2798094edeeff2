#include "audio/AudioOutput.hpp"

#include <AL/alc.h>

bool AudioOutput::isAvailable()
{
    // SFML makes its context current when it opens the device, which it
    // does as soon as the first sound object exists.
    return alcGetCurrentContext() != nullptr;
}
