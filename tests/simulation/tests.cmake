# The simulation's step on scenes of the tests' own, and snapshots of whole
# seeded games on the shipped level without a window; fewer games under the
# sanitizers, which look for faults of memory, not of rollback.
ostrel_add_test(ostrel_simulation_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/simulation/MatchTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/simulation/SimulationTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/simulation/SnapshotTest.cpp
)
add_dependencies(ostrel_simulation_tests stage_runtime)
if(OSTREL_SANITIZE)
    target_compile_definitions(ostrel_simulation_tests PRIVATE OSTREL_SNAPSHOT_GAMES_DEFAULT=100)
endif()
