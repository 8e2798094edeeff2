list(APPEND OSTREL_SOURCES
    src/app/Game.cpp
    src/app/GuiContext.cpp
)
