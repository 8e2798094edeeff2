# The state machine's rules on the real start-up, in the test's own process,
# with a display and a runtime tree of its own.
ostrel_add_test(ostrel_states_tests
    ${CMAKE_CURRENT_LIST_DIR}/CouchPlayStatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GamepadPlayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameStateManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineStatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelPickerStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JoinStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayStateTest.cpp
)
target_link_libraries(ostrel_states_tests PRIVATE ostrel_screen_checks)
add_dependencies(ostrel_states_tests ostrel stage_runtime)

# Every key name drawn on its key cap, in the test's own process with a
# display of its own; the pictures are kept for people to look at.
ostrel_add_test(ostrel_states_drawing_tests
    ${CMAKE_CURRENT_LIST_DIR}/KeyCaptionTest.cpp
)
target_link_libraries(ostrel_states_drawing_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_states_drawing_tests stage_runtime)
target_compile_definitions(ostrel_states_drawing_tests PRIVATE
    OSTREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/states")
