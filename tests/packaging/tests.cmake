# The Debian package of this build, made and unpacked once for all the
# packaging cases (gzip instead of xz: the same files, made in seconds).
set(OSTREL_PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME ostrel_package_build
    COMMAND ${CMAKE_COMMAND}
        -DCPACK_COMMAND=${CMAKE_CPACK_COMMAND}
        -DBUILD_DIR=${CMAKE_BINARY_DIR}
        -DPACKAGE_DIR=${OSTREL_PACKAGE_TEST_DIR}
        -DFONT_DIR=${OSTREL_FONT_DIR}
        -DFONT_LICENSE=${OSTREL_FONT_LICENSE}
        -P ${CMAKE_CURRENT_LIST_DIR}/BuildTestPackage.cmake)
set_tests_properties(ostrel_package_build PROPERTIES FIXTURES_SETUP ostrel_package TIMEOUT 300)

function(ostrel_add_package_test name)
    set(OSTREL_TEST_FIXTURES ostrel_package)
    ostrel_add_test(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE ostrel_e2e_support)
    target_compile_definitions(${name} PRIVATE
        OSTREL_PACKAGE_TEST_DIR="${OSTREL_PACKAGE_TEST_DIR}"
        OSTREL_PACKAGE_VERSION="${PROJECT_VERSION}"
        OSTREL_APP_ID="${OSTREL_APP_ID}")
    add_dependencies(${name} ostrel stage_runtime packaging_docs)
endfunction()

# The package's files, its control fields and the checks Debian and the
# desktop apply to it.
ostrel_add_package_test(ostrel_package_tests ${CMAKE_CURRENT_LIST_DIR}/PackageTest.cpp)

# The installed launcher started as a player would, under Xvfb.
function(ostrel_add_launcher_test name)
    set(OSTREL_TEST_PROCESSORS 3)
    ostrel_add_package_test(${name} ${ARGN})
endfunction()
ostrel_add_launcher_test(ostrel_launcher_e2e_tests
    ${CMAKE_CURRENT_LIST_DIR}/LauncherTest.cpp)
target_link_libraries(ostrel_launcher_e2e_tests PRIVATE ostrel_screen_checks)
