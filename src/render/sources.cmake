list(APPEND OSTREL_SOURCES
    src/render/AnimatedTilesComponent.cpp
    src/render/FramebufferCopy.cpp
    src/render/HoldRing.cpp
    src/render/FramePresenter.cpp
    src/render/LayerCache.cpp
    src/render/LayerComponent.cpp
    src/render/ParticleComponent.cpp
    src/render/PictureComponent.cpp
    src/render/RenderComponent.cpp
    src/render/RenderManager.cpp
    src/render/SpriteBatch.cpp
    src/render/SpriteComponent.cpp
)
