list(APPEND OSTREL_SOURCES
    src/simulation/Simulation.cpp
)
