# Each fuzz target's entry point, built without libFuzzer, replays its seed
# corpus (a folder) and the inputs kept under tests/data/fuzz/<target>/.
function(ostrel_add_fuzz_input_test target fuzzer_source seed_folder)
    ostrel_add_test(ostrel_${target}_tests
        ${CMAKE_CURRENT_LIST_DIR}/FuzzInputTest.cpp
        ${CMAKE_SOURCE_DIR}/fuzz/${fuzzer_source})
    target_include_directories(ostrel_${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_compile_definitions(ostrel_${target}_tests PRIVATE
        FUZZ_TARGET_NAME="${target}"
        FUZZ_SEED_DIR="${seed_folder}"
        FUZZ_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/data/fuzz/${target}")
endfunction()

set(OSTREL_FUZZ_CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus)
ostrel_add_fuzz_input_test(fuzz_tmx TmxFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/tmx)
ostrel_add_fuzz_input_test(fuzz_tsx TsxFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/tsx)
ostrel_add_fuzz_input_test(fuzz_tx TxFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/tx)
# The game's own icons, made by the build, are the pictures it replays.
ostrel_add_fuzz_input_test(fuzz_picture PictureFuzzer.cpp ${OSTREL_ASSET_DIR}/Icons)
add_dependencies(ostrel_fuzz_picture_tests assets)
ostrel_add_fuzz_input_test(fuzz_settings_line SettingsLineFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/settings)
ostrel_add_fuzz_input_test(fuzz_settings_file SettingsFileFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/settings)
ostrel_add_fuzz_input_test(fuzz_replay ReplayFuzzer.cpp ${OSTREL_FUZZ_CORPUS}/replay)
