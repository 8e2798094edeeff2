ostrel_add_test(tests_assets ${CMAKE_CURRENT_LIST_DIR}/GeneratedAssetsTest.cpp)
# The tile ids of the arena tileset tell walls from floor.
target_include_directories(tests_assets PRIVATE ${CMAKE_SOURCE_DIR}/tools)
# The staged assets must exist before the test runs.
add_dependencies(tests_assets assets)
