ostrel_add_test(ostrel_tools_tests ${CMAKE_CURRENT_LIST_DIR}/GeneratedAssetsTest.cpp)
# The tile ids of the arena tileset tell walls from floor.
target_include_directories(ostrel_tools_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
# The staged assets must exist before the test runs.
add_dependencies(ostrel_tools_tests assets)
