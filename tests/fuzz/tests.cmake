# Each fuzz target's entry point, built without libFuzzer, replays its seed
# corpus and the inputs kept under tests/data/fuzz/<target>/.
function(ostrel_add_fuzz_input_test target fuzzer_source seed_folder)
    ostrel_add_test(ostrel_${target}_tests
        ${CMAKE_CURRENT_LIST_DIR}/FuzzInputTest.cpp
        ${CMAKE_SOURCE_DIR}/fuzz/${fuzzer_source})
    target_include_directories(ostrel_${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_compile_definitions(ostrel_${target}_tests PRIVATE
        FUZZ_TARGET_NAME="${target}"
        FUZZ_SEED_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus/${seed_folder}"
        FUZZ_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/data/fuzz/${target}")
endfunction()

ostrel_add_fuzz_input_test(fuzz_tmx TmxFuzzer.cpp tmx)
ostrel_add_fuzz_input_test(fuzz_tsx TsxFuzzer.cpp tsx)
ostrel_add_fuzz_input_test(fuzz_tx TxFuzzer.cpp tx)
ostrel_add_fuzz_input_test(fuzz_settings_line SettingsLineFuzzer.cpp settings)
ostrel_add_fuzz_input_test(fuzz_settings_file SettingsFileFuzzer.cpp settings)
ostrel_add_fuzz_input_test(fuzz_replay ReplayFuzzer.cpp replay)
