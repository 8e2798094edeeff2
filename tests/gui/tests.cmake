# The widget toolkit: layout and dispatch need no display; drawing and the
# real window run on a virtual X server of their own.
# They link the toolkit alone, so the build fails if it ever needs the game.
add_executable(ostrel_gui_tests
    ${CMAKE_CURRENT_LIST_DIR}/EventDispatchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FocusNavigationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
)
target_link_libraries(ostrel_gui_tests PRIVATE ostrel_gui GTest::gtest_main)
target_include_directories(ostrel_gui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(ostrel_gui_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

ostrel_add_test(ostrel_gui_drawing_tests
    ${CMAKE_CURRENT_LIST_DIR}/DrawingTest.cpp
)
target_link_libraries(ostrel_gui_drawing_tests PRIVATE ostrel_e2e_support)

# Drives a real window with xdotool; its screenshots are kept for people to look at.
ostrel_add_test(ostrel_gui_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/WindowDemoTest.cpp
)
target_link_libraries(ostrel_gui_window_tests PRIVATE ostrel_e2e_support)
target_compile_definitions(ostrel_gui_window_tests PRIVATE
    OSTREL_GUI_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/gui")
