# The benchmark generator's 20,000-line program against stored digests.
add_test(NAME generated_program
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/generated/check.sh $<TARGET_FILE:yarx>
                 ${CMAKE_SOURCE_DIR}/bench/generate.py)
set_tests_properties(generated_program PROPERTIES SKIP_RETURN_CODE 77)
