ostrel_add_test(ostrel_input_tests
    ${CMAKE_CURRENT_LIST_DIR}/InputManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SdlInputDeviceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsManagerTest.cpp
)
