list(APPEND OSTREL_SOURCES
    src/gameplay/AudioComponent.cpp
    src/gameplay/ControllerComponent.cpp
    src/gameplay/DashGaugeComponent.cpp
    src/gameplay/GameRules.cpp
    src/gameplay/PlayerController.cpp
    src/gameplay/ScoreComponent.cpp
    src/gameplay/SpawnerController.cpp
    src/gameplay/WorldEffects.cpp
)
