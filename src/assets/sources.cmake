list(APPEND OSTREL_SOURCES
    src/assets/AssetManager.cpp
    src/assets/GameObjectFactory.cpp
    src/assets/LayerBuilder.cpp
    src/assets/LevelList.cpp
    src/assets/TileDataDecoder.cpp
    src/assets/TmxMap.cpp
)
