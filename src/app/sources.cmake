list(APPEND OSTREL_SOURCES
    src/app/CommandLine.cpp
    src/app/Game.cpp
    src/app/GuiContext.cpp
    src/app/ReplayCheck.cpp
)
