ostrel_add_test(ostrel_physics_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/BulletHitTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/CollisionRulesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/CollisionShapesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/DetectionEquivalenceTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/PhysicsStepTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/physics/VectorMathTest.cpp
)
