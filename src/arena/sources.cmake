list(APPEND OSTREL_SOURCES
    src/arena/Arena.cpp
    src/arena/ArenaOptions.cpp
)
