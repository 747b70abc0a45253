# Fuzzing. A clang tree configured with -DYARX_FUZZ=ON builds the libFuzzer
# targets (the top-level file builds yarx_fuzz, the byte-level one) and runs
# the smoke run over the seed corpus. In the other trees the smoke test
# builds such a tree itself when clang++ is installed (the sanitizer tree
# leaves it to the release tree), and reports itself skipped when it is not.
if(YARX_FUZZ)
  set(YARX_FUZZ_IGNORE -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
  target_compile_options(yarx_core PRIVATE ${YARX_FUZZ_IGNORE})
  # yarx_fuzz is defined after this file is read.
  cmake_language(DEFER CALL target_compile_options yarx_fuzz PRIVATE ${YARX_FUZZ_IGNORE})
  add_executable(yarx_fuzz_statements ${CMAKE_CURRENT_LIST_DIR}/fuzz_statements.cpp)
  target_compile_options(yarx_fuzz_statements PRIVATE ${YARX_FUZZ_IGNORE})
  target_compile_options(yarx_fuzz_statements PRIVATE -fsanitize=fuzzer)
  target_link_options(yarx_fuzz_statements PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yarx_fuzz_statements PRIVATE yarx_core)
  # The tools' targets: a tool's own source with its main renamed, so that
  # the target runs the whole tool in one process.
  foreach(tool sym tap)
    set(target yarx_fuzz_${tool})
    add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${tool}.cpp
                             ${CMAKE_SOURCE_DIR}/tools/yarx-${tool}/yarx_${tool}.cpp)
    target_compile_definitions(${target} PRIVATE main=yarx_${tool}_main)
    target_compile_options(${target} PRIVATE ${YARX_FUZZ_IGNORE} -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE yarx_core)
  endforeach()
  add_test(NAME fuzz_smoke
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke.sh run ${CMAKE_CURRENT_LIST_DIR}
                   $<TARGET_FILE:yarx_fuzz> $<TARGET_FILE:yarx_fuzz_statements>
                   $<TARGET_FILE:yarx_fuzz_sym> $<TARGET_FILE:yarx_fuzz_tap>)
  set_tests_properties(fuzz_smoke PROPERTIES TIMEOUT 300)
elseif(NOT YARX_SANITIZE)
  add_test(NAME fuzz_smoke
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke.sh build ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz)
  set_tests_properties(fuzz_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
