list(APPEND OSTREL_SOURCES
    src/physics/BoxCollisionComponent.cpp
    src/physics/BulletPool.cpp
    src/physics/CircleCollisionComponent.cpp
    src/physics/ColliderOutline.cpp
    src/physics/CollisionComponent.cpp
    src/physics/PhysicsManager.cpp
    src/physics/RigidBodyComponent.cpp
    src/physics/VectorMath.cpp
)
