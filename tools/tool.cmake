# add_yarx_tool(name source): a companion program over yarx_core, installed
# with its manual page tools/<name>/<name>.1, which a test lints and checks
# for an entry per option of the tool's --help (as for yarx's own page).
function(add_yarx_tool name source)
  add_executable(${name} ${source})
  yarx_program(${name})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1 DESTINATION share/man/man1)
  add_test(NAME ${name}_manual
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_man.sh $<TARGET_FILE:${name}>
                   ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1)
  set_tests_properties(${name}_manual PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
