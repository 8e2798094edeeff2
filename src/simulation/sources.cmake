list(APPEND OSTREL_SOURCES
    src/simulation/HeadlessWorld.cpp
    src/simulation/Simulation.cpp
)
