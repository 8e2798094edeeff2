# The packets, the rollback of two machines' worlds through a scripted link
# of delay and loss, one real world against a scripted peer, and two matches
# over 127.0.0.1 in one process.
ostrel_add_test(ostrel_net_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/net/NetMatchTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/PacketTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/RollbackSessionTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/net/ToyWorld.cpp
)
target_link_libraries(ostrel_net_tests PRIVATE PkgConfig::ENET)
add_dependencies(ostrel_net_tests stage_runtime)
