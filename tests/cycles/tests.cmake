# The cycle table: every form yarx encodes has a time, both Z80 cores (z80ex
# and DeZog's CPU) agree with it on every form and outcome, and its CPC
# column agrees with the table it cites. cycles_objdump finds the forms yarx
# encodes in the whole instruction space, as binutils' disassembler decodes
# it. A test whose core or disassembler is absent reports itself skipped.
include(${CMAKE_SOURCE_DIR}/tests/host/z80_host.cmake)
add_executable(cycle_times ${CMAKE_SOURCE_DIR}/tests/cycles/cycle_times.cpp)
target_link_libraries(cycle_times PRIVATE yarx_core)
set(cycles_dir ${CMAKE_SOURCE_DIR}/tests/cycles)
set(cycles_check bash ${cycles_dir}/check.sh $<TARGET_FILE:yarx> $<TARGET_FILE:cycle_times>)
add_test(NAME cycles_forms COMMAND ${cycles_check} forms)
add_test(NAME cycles_z80ex COMMAND ${cycles_check} z80ex "${YARX_Z80_HOST}")
add_test(NAME cycles_dezog
         COMMAND ${cycles_check} dezog ${CMAKE_SOURCE_DIR}/../shared/oracles/dezog/zsim-run)
add_test(NAME cycles_cpc COMMAND ${cycles_check} cpc ${cycles_dir}/cpc_nops.txt)
add_test(NAME cycles_objdump COMMAND ${cycles_check} objdump z80-unknown-coff-objdump)
set_tests_properties(cycles_forms cycles_z80ex cycles_dezog cycles_cpc cycles_objdump
                     PROPERTIES SKIP_RETURN_CODE 77)
