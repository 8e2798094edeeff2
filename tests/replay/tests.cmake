ostrel_add_test(ostrel_replay_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/replay/ReplayArchiveTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/replay/ReplayFileTest.cpp
)
