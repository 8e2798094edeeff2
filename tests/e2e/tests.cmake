# The end-to-end harness: a display of its own, a runtime tree of its own and
# the real executable. XvfbDisplay alone also serves drawing tests.
find_package(X11 REQUIRED)

add_library(ostrel_e2e_support STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/support/Command.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/ForeignWindow.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/GameProcess.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/GameTree.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/ProcessAudio.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/ProcessDisplay.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/WavFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/WindowIcon.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/WindowWatcher.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbDisplay.cpp
)
target_include_directories(ostrel_e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ostrel_e2e_support PUBLIC ostrel_test_support sfml-graphics sfml-window sfml-system X11::X11)
target_compile_definitions(ostrel_e2e_support PRIVATE
    OSTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OSTREL_GAME_DIR="${OSTREL_GAME_DIR}")

# What the screens tests look at: screenshots against the staged pictures,
# and small maps of their own. Kept screenshots go under the build folder for
# people to look at.
add_library(ostrel_screen_checks STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/ScreenChecks.cpp)
target_link_libraries(ostrel_screen_checks PUBLIC ostrel_e2e_support ostrel_game GTest::gtest)
target_compile_definitions(ostrel_screen_checks PRIVATE
    OSTREL_GAME_DIR="${OSTREL_GAME_DIR}"
    OSTREL_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/e2e")

# ostrel_add_e2e_test(<name> <sources...>): a test that runs the staged game,
# so the executable and the runtime tree are built first.
function(ostrel_add_e2e_test name)
    # The game, its software renderer and its X server.
    set(OSTREL_TEST_PROCESSORS 3)
    ostrel_add_test(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ostrel_e2e_support)
    add_dependencies(${name} ostrel stage_runtime)
endfunction()

# The harness drives a stand-in window of its own in its tests, so they do
# not depend on what the game shows.
add_executable(ostrel_harness_window ${CMAKE_CURRENT_SOURCE_DIR}/e2e/HarnessWindow.cpp)
target_link_libraries(ostrel_harness_window PRIVATE sfml-graphics sfml-window sfml-system)

ostrel_add_test(ostrel_support_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/HarnessTest.cpp
)
target_link_libraries(ostrel_support_tests PRIVATE ostrel_screen_checks)
target_compile_definitions(ostrel_support_tests PRIVATE OSTREL_HARNESS_WINDOW="$<TARGET_FILE:ostrel_harness_window>")
add_dependencies(ostrel_support_tests ostrel_harness_window)

ostrel_add_e2e_test(ostrel_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/GameLifecycleTest.cpp
)
target_link_libraries(ostrel_e2e_tests PRIVATE ostrel_screen_checks)

# Broken settings, maps and media, crashes around the save, no audio device
# and missing gamepads, each against the real game.
ostrel_add_e2e_test(ostrel_fault_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/FaultTest.cpp
)
target_link_libraries(ostrel_fault_e2e_tests PRIVATE ostrel_screen_checks)

# The screens played as a person would: clicks, keys and screenshots.
ostrel_add_e2e_test(ostrel_screens_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/GameFeelTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/CouchPlayTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/FrameRateTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/MatchTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/MenuScreensTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/OptionsScreenTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/PlayScreenTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/WindowIconTest.cpp
)
target_link_libraries(ostrel_screens_e2e_tests PRIVATE ostrel_screen_checks)

# Every screen in windows of other sizes and shapes, fullscreen on a larger
# display, the window size the settings ask for, and input with and without
# the focus.
ostrel_add_e2e_test(ostrel_window_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/WindowScreensTest.cpp
)
target_link_libraries(ostrel_window_e2e_tests PRIVATE ostrel_screen_checks)

# Levels as the Tiled editor saves them, each drawn by the play screen and by
# Tiled's own renderer.
find_program(OSTREL_TMXRASTERIZER tmxrasterizer REQUIRED)
ostrel_add_e2e_test(ostrel_tiled_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/TiledMapTest.cpp
)
target_link_libraries(ostrel_tiled_e2e_tests PRIVATE ostrel_screen_checks)

# Replays of the real game: a game played by keys at 30 fps, checked without
# a window and watched at 144 fps; files that hold no game to play.
ostrel_add_e2e_test(ostrel_replay_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ReplayTest.cpp
)
target_link_libraries(ostrel_replay_e2e_tests PRIVATE ostrel_screen_checks)

# Online play on this machine: a game hosted and joined over 127.0.0.1 by two
# game processes with trees and displays of their own.
ostrel_add_e2e_test(ostrel_online_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/OnlineTest.cpp
)
target_link_libraries(ostrel_online_e2e_tests PRIVATE ostrel_screen_checks)

# The player's own levels, the level picker and maps of other sizes than the screen's.
ostrel_add_e2e_test(ostrel_levels_e2e_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/e2e/LevelsTest.cpp
)
target_link_libraries(ostrel_levels_e2e_tests PRIVATE ostrel_screen_checks)
