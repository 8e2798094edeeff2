# The play screen's draw list on the shipped map, tile by tile against one
# draw call per tileset texture and against the game's own draw pass. Brings its own virtual X server.
ostrel_add_benchmark(ostrel_render_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/RenderBench.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/Command.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/XvfbDisplay.cpp
)
if(TARGET assets)
    add_dependencies(ostrel_render_bench assets)
endif()
