# The CP/M examples run under yarx-cpm (built when z80ex is found; the
# tests report themselves skipped otherwise).
set(cpm_dir ${CMAKE_SOURCE_DIR}/tests/cpm)
if(TARGET yarx-cpm)
  set(yarx_cpm $<TARGET_FILE:yarx-cpm>)
else()
  set(yarx_cpm "")
endif()
foreach(example hello count table)
  add_test(NAME cpm_${example}
           COMMAND bash ${cpm_dir}/run_cpm.sh $<TARGET_FILE:yarx> "${yarx_cpm}"
                   ${CMAKE_SOURCE_DIR} ${example})
  set_tests_properties(cpm_${example} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()
