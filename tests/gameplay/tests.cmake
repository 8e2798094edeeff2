ostrel_add_test(ostrel_gameplay_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/AudioComponentTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/FeedbackTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/PlayerControllerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/ScoreComponentTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/SpawnerControllerTest.cpp
)
target_link_libraries(ostrel_gameplay_tests PRIVATE ostrel_e2e_support)
