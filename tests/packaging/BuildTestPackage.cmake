# cmake -DCPACK_COMMAND=... -DBUILD_DIR=... -DPACKAGE_DIR=... -DFONT_DIR=...
#       -DFONT_LICENSE=... -P BuildTestPackage.cmake
# Makes the build's Debian package in PACKAGE_DIR, unpacks it into
# PACKAGE_DIR/root as dpkg would install it, and stages PACKAGE_DIR/staged
# with bin/ostrel linked to the unpacked launcher.
file(REMOVE_RECURSE ${PACKAGE_DIR})
execute_process(
    COMMAND ${CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${PACKAGE_DIR}
        -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()

file(GLOB packages ${PACKAGE_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "Expected one package in ${PACKAGE_DIR}, found: ${packages}")
endif()
execute_process(COMMAND dpkg-deb -x ${packages} ${PACKAGE_DIR}/root RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed: ${result}")
endif()

# The font package the game depends on is installed on this machine: the
# unpacked tree reaches it where dpkg would have it.
get_filename_component(licenseDir ${FONT_LICENSE} DIRECTORY)
foreach(dependency ${FONT_DIR} ${licenseDir})
    get_filename_component(parent ${PACKAGE_DIR}/root${dependency} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dependency} ${PACKAGE_DIR}/root${dependency} SYMBOLIC)
endforeach()

file(MAKE_DIRECTORY ${PACKAGE_DIR}/staged/bin)
file(CREATE_LINK ${PACKAGE_DIR}/root/usr/games/ostrel ${PACKAGE_DIR}/staged/bin/ostrel SYMBOLIC)
