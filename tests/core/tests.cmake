ostrel_add_test(ostrel_core_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/core/DebugTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/DesignViewTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/PictureFileTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/RandomGeneratorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/StateChecksumTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/StopSignalTest.cpp
)
target_link_libraries(ostrel_core_tests PRIVATE ostrel_e2e_support)
