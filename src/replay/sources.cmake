list(APPEND OSTREL_SOURCES
    src/replay/Replay.cpp
    src/replay/ReplayArchive.cpp
    src/replay/ReplayFile.cpp
)
