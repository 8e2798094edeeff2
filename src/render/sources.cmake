list(APPEND OSTREL_SOURCES
    src/render/LayerComponent.cpp
    src/render/ParticleComponent.cpp
    src/render/RenderComponent.cpp
    src/render/RenderManager.cpp
    src/render/SpriteComponent.cpp
)
