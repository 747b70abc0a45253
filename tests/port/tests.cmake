# yarx-port: the tables of conversions and refusals, the command line,
# and real programs converted and assembled beside a peer.
set(PORT_DIR ${CMAKE_SOURCE_DIR}/tests/port)

add_test(NAME port_conversions
         COMMAND bash ${PORT_DIR}/check_table.sh conversions ${PORT_DIR}/conversions.txt
                 $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx>)
add_test(NAME port_refusals
         COMMAND bash ${PORT_DIR}/check_table.sh refusals ${PORT_DIR}/refusals.txt
                 $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx>)
add_test(NAME port_cli
         COMMAND bash ${PORT_DIR}/check_cli.sh $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx>
                 ${CMAKE_SOURCE_DIR}/tools/yarx-port/yarx-port.1)
set_tests_properties(port_conversions PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME port_programs
         COMMAND bash ${PORT_DIR}/check_programs.sh ${PORT_DIR}/programs
                 $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx>)
set_tests_properties(port_programs PROPERTIES SKIP_RETURN_CODE 77)
# make install puts yarx-port and its manual page under the prefix.
add_test(NAME port_install
         COMMAND bash -c "dir=$(mktemp -d) && trap 'rm -rf $dir' EXIT && cmake --install ${CMAKE_BINARY_DIR} --prefix $dir >/dev/null && test -x $dir/bin/yarx-port && test -f $dir/share/man/man1/yarx-port.1 && $dir/bin/yarx-port --version")
add_test(NAME port_robust
         COMMAND bash ${PORT_DIR}/check_robust.sh $<TARGET_FILE:yarx-port>)

# The converter's libFuzzer target, run by the fuzz smoke run (tests/fuzz).
if(YARX_FUZZ)
  add_executable(yarx_fuzz_port ${PORT_DIR}/fuzz_port.cpp)
  target_compile_options(yarx_fuzz_port PRIVATE -fsanitize=fuzzer)
  target_link_options(yarx_fuzz_port PRIVATE -fsanitize=fuzzer)
  target_link_libraries(yarx_fuzz_port PRIVATE yarx_port)
  target_compile_options(yarx_fuzz_port PRIVATE ${YARX_FUZZ_IGNORE})
  target_compile_options(yarx_port PRIVATE ${YARX_FUZZ_IGNORE})
endif()
add_test(NAME port_verify
         COMMAND bash ${PORT_DIR}/check_verify.sh $<TARGET_FILE:yarx-port>)
set_tests_properties(port_verify PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME port_directives
         COMMAND bash ${PORT_DIR}/check_table.sh directives ${PORT_DIR}/directives.txt
                 $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx>)
set_tests_properties(port_directives PROPERTIES SKIP_RETURN_CODE 77)
