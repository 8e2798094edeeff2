ostrel_add_test(ostrel_simulation_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/simulation/SimulationTest.cpp
)
