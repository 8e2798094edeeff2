list(APPEND OSTREL_SOURCES
    src/objects/Component.cpp
    src/objects/GameObject.cpp
    src/objects/GameObjectManager.cpp
    src/objects/StateReader.cpp
    src/objects/StateWriter.cpp
    src/objects/UpdateManager.cpp
)
