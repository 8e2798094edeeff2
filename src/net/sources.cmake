list(APPEND OSTREL_SOURCES
    src/net/NetLink.cpp
    src/net/NetMatch.cpp
    src/net/Packet.cpp
    src/net/RollbackSession.cpp
)
