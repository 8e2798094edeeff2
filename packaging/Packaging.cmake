# What `cmake --install` puts where, laid out as Debian's games are: the
# launcher on the PATH, the executable under lib/games, the read-only data
# under share/games; then the Debian package of the same files.
set(OSTREL_APP_ID org.example.ostrel CACHE STRING "Reverse-DNS id of the desktop entry and the metainfo")
set(OSTREL_PACKAGE_MAINTAINER "The Ostrel team <ostrel@example.org>" CACHE STRING "Maintainer of the package")
set(OSTREL_LICENSE MIT)
set(OSTREL_RELEASE_DATE 2026-12-21)
set(OSTREL_RELEASE_DATE_RFC2822 "Mon, 21 Dec 2026 00:00:00 +0000")

set(OSTREL_INSTALL_LAUNCHER_DIR games)
set(OSTREL_INSTALL_EXECUTABLE_DIR lib/games/ostrel)
set(OSTREL_INSTALL_DATA_DIR share/games/ostrel)
set(OSTREL_INSTALL_DOC_DIR share/doc/ostrel)
# The icon sizes of the asset table (src/assets/AssetFiles.hpp) that the
# generator draws.
set(OSTREL_ICON_SIZES 16 24 32 48 64 128 256)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(OSTREL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The launcher finds the game relative to itself, so it also works from a
# prefix other than the one configured.
file(RELATIVE_PATH OSTREL_LAUNCHER_TO_EXECUTABLE /${OSTREL_INSTALL_LAUNCHER_DIR} /${OSTREL_INSTALL_EXECUTABLE_DIR}/ostrel)
file(RELATIVE_PATH OSTREL_LAUNCHER_TO_DATA /${OSTREL_INSTALL_LAUNCHER_DIR} /${OSTREL_INSTALL_DATA_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/ostrel.in ${OSTREL_PACKAGING_DIR}/ostrel @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ostrel.desktop.in ${OSTREL_PACKAGING_DIR}/${OSTREL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ostrel.metainfo.xml.in
    ${OSTREL_PACKAGING_DIR}/${OSTREL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${OSTREL_PACKAGING_DIR}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${OSTREL_PACKAGING_DIR}/changelog @ONLY)

# Debian wants documentation compressed at the highest level and without a
# time stamp, so the package is the same on every build.
set(OSTREL_COMPRESSED_DOCS)
foreach(document ${OSTREL_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_LIST_DIR}/ostrel.6 ${CMAKE_CURRENT_LIST_DIR}/ostrel-arena.6)
    get_filename_component(name ${document} NAME)
    add_custom_command(OUTPUT ${OSTREL_PACKAGING_DIR}/${name}.gz
        COMMAND gzip -9 -n -c ${document} > ${OSTREL_PACKAGING_DIR}/${name}.gz
        DEPENDS ${document}
        COMMENT "Compressing ${name}")
    list(APPEND OSTREL_COMPRESSED_DOCS ${OSTREL_PACKAGING_DIR}/${name}.gz)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${OSTREL_COMPRESSED_DOCS})

install(PROGRAMS ${OSTREL_PACKAGING_DIR}/ostrel DESTINATION ${OSTREL_INSTALL_LAUNCHER_DIR})
install(TARGETS ostrel RUNTIME DESTINATION ${OSTREL_INSTALL_EXECUTABLE_DIR})
# The arena is given its map on the command line: it needs no launcher.
install(TARGETS ostrel-arena RUNTIME DESTINATION ${OSTREL_INSTALL_LAUNCHER_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/config/settings.txt DESTINATION ${OSTREL_INSTALL_DATA_DIR})
# The fonts belong to their own package and are linked below.
install(DIRECTORY ${OSTREL_ASSET_DIR}/ DESTINATION ${OSTREL_INSTALL_DATA_DIR}/assets
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    PATTERN Fonts EXCLUDE)
install(CODE "
    set(fontDirectory \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_DATA_DIR}/assets/Fonts\")
    file(MAKE_DIRECTORY \"\${fontDirectory}\")
    foreach(pair DejaVuSans.ttf:${OSTREL_FONT_DIR}/DejaVuSans.ttf
                 DejaVuSans-Bold.ttf:${OSTREL_FONT_DIR}/DejaVuSans-Bold.ttf
                 LICENSE:${OSTREL_FONT_LICENSE})
        string(REPLACE \":\" \";\" pair \"\${pair}\")
        list(GET pair 0 name)
        list(GET pair 1 target)
        # Links inside the prefix are relative, as Debian asks; the font
        # package then serves an installed tree wherever it is unpacked.
        string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" start)
        if(start EQUAL 0)
            string(LENGTH \"\${CMAKE_INSTALL_PREFIX}/\" prefixLength)
            string(SUBSTRING \"\${target}\" \${prefixLength} -1 insidePrefix)
            file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_DATA_DIR}/assets/Fonts\"
                \"\${CMAKE_INSTALL_PREFIX}/\${insidePrefix}\")
        endif()
        message(STATUS \"Installing: \${fontDirectory}/\${name} -> \${target}\")
        file(CREATE_LINK \"\${target}\" \"\${fontDirectory}/\${name}\" SYMBOLIC)
    endforeach()
")
foreach(size ${OSTREL_ICON_SIZES})
    install(FILES ${OSTREL_ASSET_DIR}/Icons/ostrel-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ostrel.png)
endforeach()
install(FILES ${OSTREL_PACKAGING_DIR}/${OSTREL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${OSTREL_PACKAGING_DIR}/${OSTREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${OSTREL_PACKAGING_DIR}/ostrel.6.gz ${OSTREL_PACKAGING_DIR}/ostrel-arena.6.gz DESTINATION share/man/man6)
install(FILES ${OSTREL_PACKAGING_DIR}/copyright ${OSTREL_PACKAGING_DIR}/changelog.gz
    DESTINATION ${OSTREL_INSTALL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR "The Ostrel team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down arena game of dashing between bullets")
set(CPACK_PACKAGE_DESCRIPTION "Ostrel is a top-down action game for one to four players sharing one
screen. Each player steers a character across the arena, dashes out of
trouble and dodges the bullets that the spawners fire in nine patterns;
every second survived scores. A dash into another player hands the shove
over to them. Players use their own keys on one keyboard, or gamepads.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${OSTREL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the executable links (SFML, SDL for the
# gamepads, ENet for online play, OpenAL and, through SFML's graphics,
# FreeType); the font is only read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
