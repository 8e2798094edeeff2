# Steps per second of the headless simulation: four players and 2000 bullets
# on the shipped map, on one core.
ostrel_add_benchmark(ostrel_simulation_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/FullArena.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SimulationBench.cpp
)
add_dependencies(ostrel_simulation_bench stage_runtime)
