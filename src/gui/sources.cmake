# The widget toolkit, a library of its own that links only SFML.
set(OSTREL_GUI_SOURCES
    src/gui/BitmapButton.cpp
    src/gui/ButtonRenderer.cpp
    src/gui/CheckBox.cpp
    src/gui/CheckBoxRenderer.cpp
    src/gui/Container.cpp
    src/gui/DrawHelpers.cpp
    src/gui/Group.cpp
    src/gui/Gui.cpp
    src/gui/Label.cpp
    src/gui/Layout.cpp
    src/gui/Picture.cpp
    src/gui/Slider.cpp
    src/gui/Texture.cpp
    src/gui/Widget.cpp
)
