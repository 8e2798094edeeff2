list(APPEND OSTREL_SOURCES
    src/audio/AudioOutput.cpp
    src/audio/SoundManager.cpp
)
