ostrel_add_test(ostrel_core_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/core/DebugTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core/DesignViewTest.cpp
)
