# One frame of the whole game in play: four players and 2000 bullets in
# flight on the shipped map. Brings its own virtual X server.
ostrel_add_benchmark(ostrel_game_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/GameBench.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/Command.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/XvfbDisplay.cpp
)
add_dependencies(ostrel_game_bench stage_runtime)

# Draw calls per frame of any executable, this build's or an older one's:
#   LD_PRELOAD=<build>/bench/libostrel_draw_counter.so <executable>
add_library(ostrel_draw_counter MODULE ${CMAKE_CURRENT_SOURCE_DIR}/DrawCallCounter.cpp)
target_link_libraries(ostrel_draw_counter PRIVATE ${CMAKE_DL_LIBS})
