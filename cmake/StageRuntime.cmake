# Creates config/ and logs/ of the runtime tree; the settings file is copied
# only when it does not exist yet.
file(MAKE_DIRECTORY ${GAME_DIR}/config ${GAME_DIR}/logs ${GAME_DIR}/bin)
if(NOT EXISTS ${GAME_DIR}/config/settings.txt)
    file(COPY ${SOURCE} DESTINATION ${GAME_DIR}/config)
endif()
