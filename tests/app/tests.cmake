ostrel_add_test(ostrel_app_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/app/GameLoopTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/app/StillScreenTest.cpp
)
target_link_libraries(ostrel_app_tests PRIVATE ostrel_e2e_support)

# The real start-up in the test's own process: a display and a runtime tree of
# its own, with the staged assets.
ostrel_add_test(ostrel_app_startup_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/GameStartupTest.cpp
)
target_link_libraries(ostrel_app_startup_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_app_startup_tests ostrel stage_runtime)

# The real game in the test's own process, played through the frame loop with
# a scripted clock at many frame rates: a minute of play at a thousand frames
# a second draws sixty thousand frames.
set(OSTREL_TEST_TIMEOUT 900)
set(OSTREL_TEST_PROCESSORS 2)
ostrel_add_test(ostrel_fair_play_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/FairPlayTest.cpp
)
unset(OSTREL_TEST_TIMEOUT)
unset(OSTREL_TEST_PROCESSORS)
target_link_libraries(ostrel_fair_play_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_fair_play_tests ostrel stage_runtime)

# Two scripted players through 30 s of the real game in the test's own process.
ostrel_add_test(ostrel_event_log_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/EventLogTest.cpp
)
target_link_libraries(ostrel_event_log_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_event_log_tests ostrel stage_runtime)

# Hundreds of whole games of four scripted players on the shipped level, in
# the test's own process, stepped without drawing; fewer under the
# sanitizers, which look for faults of memory, not of ranking.
set(OSTREL_TEST_TIMEOUT 600)
ostrel_add_test(ostrel_seeded_games_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/SeededGamesTest.cpp
)
unset(OSTREL_TEST_TIMEOUT)
target_link_libraries(ostrel_seeded_games_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_seeded_games_tests ostrel stage_runtime)
if(OSTREL_SANITIZE)
    target_compile_definitions(ostrel_seeded_games_tests PRIVATE OSTREL_SEEDED_GAMES_DEFAULT=40)
endif()

# Whole games in the test's own process, stepped without drawing: the same
# seed and the same keys on each step give the same game.
ostrel_add_test(ostrel_seeded_game_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/SeededGameTest.cpp
)
target_link_libraries(ostrel_seeded_game_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_seeded_game_tests ostrel stage_runtime)

# A game's session in the test's own process: its replay, Watch replay, and
# steps simulated again from a snapshot.
ostrel_add_test(ostrel_replay_session_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/ReplaySessionTest.cpp
)
target_link_libraries(ostrel_replay_session_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_replay_session_tests ostrel stage_runtime)

# Levels built in place of the one in play, in the test's own process.
ostrel_add_test(ostrel_level_switch_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/app/LevelSwitchTest.cpp
)
target_link_libraries(ostrel_level_switch_tests PRIVATE ostrel_screen_checks)
add_dependencies(ostrel_level_switch_tests ostrel stage_runtime)
