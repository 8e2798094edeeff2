ostrel_add_test(ostrel_audio_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/SoundManagerTest.cpp
)
# The audio device writes to a wave file of the process's own.
target_link_libraries(ostrel_audio_tests PRIVATE ostrel_e2e_support)
