# The packets, the rollback of two machines' worlds through a scripted link
# of delay and loss, one real world against a scripted peer, and two matches
# over 127.0.0.1 in one process; two processes over 127.0.0.1, and between
# two network namespaces over a slow and lossy link (as root, 20 matches of
# three seconds each).
set(OSTREL_TEST_TIMEOUT 300)
ostrel_add_test(ostrel_net_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/net/NetMatchTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/NetProcessTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/PacketTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/RollbackSessionTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/ToyWorld.cpp
)
unset(OSTREL_TEST_TIMEOUT)
target_link_libraries(ostrel_net_tests PRIVATE PkgConfig::ENET)
add_dependencies(ostrel_net_tests stage_runtime)

# One machine of a headless match, run as two processes by the tests.
add_executable(ostrel_net_peer ${CMAKE_CURRENT_SOURCE_DIR}/net/NetPeer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/net/ToyWorld.cpp)
target_link_libraries(ostrel_net_peer PRIVATE ostrel_game)
target_include_directories(ostrel_net_peer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
add_dependencies(ostrel_net_tests ostrel_net_peer)
target_compile_definitions(ostrel_net_tests PRIVATE OSTREL_NET_PEER="$<TARGET_FILE:ostrel_net_peer>")
