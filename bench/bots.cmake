# The computer players' cost: all four seats' bots deciding on one step with
# 2000 bullets in the arena, on one core; and whole arena games per second
# (a benchmark of its own, since each world is one per process).
ostrel_add_benchmark(ostrel_bots_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/FullArena.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BotsBench.cpp
)
add_dependencies(ostrel_bots_bench stage_runtime)
ostrel_add_benchmark(ostrel_arena_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/ArenaBench.cpp
)
add_dependencies(ostrel_arena_bench stage_runtime)
