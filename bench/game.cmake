# One frame of the whole game in play: four players and 2000 bullets in
# flight on the shipped map. Brings its own virtual X server.
ostrel_add_benchmark(ostrel_game_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/DrawCallCounter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FullArena.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GameBench.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/Command.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/XvfbDisplay.cpp
)
target_link_libraries(ostrel_game_bench PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(ostrel_game_bench stage_runtime)
# Preloaded into the real game of any build by bench/real_play.sh: counts the
# frames shown and the draw calls, and notes the process CPU.
add_library(ostrel_frame_counter MODULE ${CMAKE_CURRENT_SOURCE_DIR}/FrameCounter.cpp)
target_link_libraries(ostrel_frame_counter PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(benchmarks ostrel_frame_counter)
