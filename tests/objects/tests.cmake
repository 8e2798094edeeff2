ostrel_add_test(ostrel_objects_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/objects/GameObjectTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/objects/GameObjectManagerTest.cpp
)
