# Outputs against inputs and standard output: scripts over the yarx program.
add_test(NAME outputs_keep_inputs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/inputs_intact.sh $<TARGET_FILE:yarx>)
