ostrel_add_test(ostrel_assets_tests
    ${CMAKE_CURRENT_LIST_DIR}/ActivationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssetManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameObjectFactoryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerBuilderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TmxReaderTest.cpp
)
# A virtual X server for the tests that load textures.
target_link_libraries(ostrel_assets_tests PRIVATE ostrel_e2e_support)
