list(APPEND OSTREL_SOURCES
    src/states/CreditsState.cpp
    src/states/DeathState.cpp
    src/states/GameState.cpp
    src/states/GameStateManager.cpp
    src/states/KeyCaption.cpp
    src/states/LobbyState.cpp
    src/states/LevelPickerState.cpp
    src/states/LevelThumbnail.cpp
    src/states/MainMenuState.cpp
    src/states/OnlineState.cpp
    src/states/OptionsState.cpp
    src/states/PauseState.cpp
    src/states/PlayState.cpp
    src/states/ScreenButton.cpp
)
