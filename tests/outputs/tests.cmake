# Outputs against inputs and standard output: scripts over the yarx program.
add_test(NAME outputs_keep_inputs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/inputs_intact.sh $<TARGET_FILE:yarx>)
add_test(NAME stdout_write_errors
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/stdout_errors.sh $<TARGET_FILE:yarx>)
set_tests_properties(stdout_write_errors PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME outputs_replaced_whole
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replaced_whole.sh $<TARGET_FILE:yarx>
                 $<TARGET_FILE:yarx-tap>)
