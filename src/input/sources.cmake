list(APPEND OSTREL_SOURCES
    src/input/InputDevice.cpp
    src/input/InputManager.cpp
    src/input/InputTypes.cpp
    src/input/MenuInput.cpp
    src/input/SettingsFile.cpp
    src/input/SdlInputDevice.cpp
    src/input/SettingsManager.cpp
    src/input/SfmlInputDevice.cpp
)
