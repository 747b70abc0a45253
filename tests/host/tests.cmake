# The test host's own failure checks: it must fail loudly, never pass
# quietly.  Without z80ex the test reports itself skipped.
include(${CMAKE_SOURCE_DIR}/tests/host/z80_host.cmake)
add_test(NAME host_failures
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/host/host_failures.sh $<TARGET_FILE:yarx>
                 "${YARX_Z80_HOST}")
set_tests_properties(host_failures PROPERTIES SKIP_RETURN_CODE 77)
