# The Amstrad CPC example: its AMSDOS header field by field, and a run in
# the Z80 host when z80ex is there.
include(${CMAKE_SOURCE_DIR}/tests/host/z80_host.cmake)
add_test(NAME amstrad_cpchello
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/amstrad/cpchello.sh $<TARGET_FILE:yarx>
                 "${YARX_Z80_HOST}" ${CMAKE_SOURCE_DIR})
