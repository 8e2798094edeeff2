# Bots on views of the tests' own and in the headless world of the shipped
# level, and a bot's seat in the live game; the arena's command line, its
# results and the tool itself.
ostrel_add_test(ostrel_bots_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/bots/ArenaTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bots/BotTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bots/LiveBotTest.cpp
)
target_link_libraries(ostrel_bots_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_bots_tests ostrel ostrel-arena stage_runtime)
