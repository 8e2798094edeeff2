list(APPEND OSTREL_SOURCES
    src/states/CreditsState.cpp
    src/states/DeathState.cpp
    src/states/GameState.cpp
    src/states/GameStateManager.cpp
    src/states/JoinState.cpp
    src/states/KeyCaption.cpp
    src/states/MainMenuState.cpp
    src/states/OptionsState.cpp
    src/states/PauseState.cpp
    src/states/PlayState.cpp
    src/states/ScreenButton.cpp
    src/states/ScreenParts.cpp
    src/states/TallyState.cpp
    src/states/WinnerState.cpp
)
