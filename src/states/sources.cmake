list(APPEND OSTREL_SOURCES
    src/states/GameState.cpp
    src/states/GameStateManager.cpp
)
