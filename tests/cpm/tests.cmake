# CP/M examples run in the Z80 host, and the host's own failure checks.
# Without z80ex the tests report themselves skipped.
include(${CMAKE_SOURCE_DIR}/tests/cpm/z80_host.cmake)
set(cpm_dir ${CMAKE_SOURCE_DIR}/tests/cpm)
foreach(example hello count table)
  add_test(NAME cpm_${example}
           COMMAND bash ${cpm_dir}/run_cpm.sh $<TARGET_FILE:yarx> "${YARX_Z80_HOST}"
                   ${CMAKE_SOURCE_DIR} ${example})
  set_tests_properties(cpm_${example} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
add_test(NAME cpm_host_failures
         COMMAND bash ${cpm_dir}/host_failures.sh $<TARGET_FILE:yarx> "${YARX_Z80_HOST}")
set_tests_properties(cpm_host_failures PROPERTIES SKIP_RETURN_CODE 77)
