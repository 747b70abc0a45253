# Every program (yarx and each companion) over one table of hostile cases.
add_test(NAME hostile_inputs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CURRENT_LIST_DIR}/programs.txt)
set_tests_properties(hostile_inputs PROPERTIES TIMEOUT 600)
if(TARGET yarx-lsp)
  add_test(NAME hostile_lsp COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lsp.sh $<TARGET_FILE:yarx-lsp>)
endif()
