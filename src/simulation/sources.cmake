list(APPEND OSTREL_SOURCES
    src/simulation/GameSession.cpp
    src/simulation/HeadlessWorld.cpp
    src/simulation/Match.cpp
    src/simulation/Simulation.cpp
)
