list(APPEND OSTREL_SOURCES
    src/core/ContentHash.cpp
    src/core/BotSkill.cpp
    src/core/Debug.cpp
    src/core/DesignView.cpp
    src/core/PictureFile.cpp
    src/core/RandomGenerator.cpp
    src/core/RegularFile.cpp
    src/core/StateChecksum.cpp
    src/core/StopSignal.cpp
)
