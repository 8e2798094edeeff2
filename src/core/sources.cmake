list(APPEND OSTREL_SOURCES
    src/core/Debug.cpp
    src/core/DesignView.cpp
    src/core/RegularFile.cpp
)
