ostrel_add_test(ostrel_render_tests
    ${CMAKE_CURRENT_LIST_DIR}/BatchedDrawingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColliderOutlineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteComponentTest.cpp
)
# A virtual X server for the tests that draw.
target_link_libraries(ostrel_render_tests PRIVATE ostrel_e2e_support)

# The game's frame drawing against the plain way, in the real game's window:
# the real start-up in the test's own process, with the staged assets.
set(OSTREL_TEST_PROCESSORS 2)
ostrel_add_test(ostrel_render_frame_tests
    ${CMAKE_CURRENT_LIST_DIR}/FrameDrawingTest.cpp
)
target_link_libraries(ostrel_render_frame_tests PRIVATE ostrel_e2e_support)
add_dependencies(ostrel_render_frame_tests ostrel stage_runtime)
