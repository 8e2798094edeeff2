#pragma once

#include <string>

// The audio output of tests that play sound in their own process. OpenAL
// reads its configuration once per process, so every case of the process
// shares one wave writer; the file is written anew each time the audio
// device opens, which SFML does whenever the first sound or music of a case
// is made after the last one of the case before was freed.
// Returns the path of the WAV file the device writes.
const std::string& useProcessAudio();
