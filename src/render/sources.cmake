list(APPEND OSTREL_SOURCES
    src/render/LayerComponent.cpp
    src/render/RenderComponent.cpp
    src/render/RenderManager.cpp
    src/render/SpriteComponent.cpp
)
