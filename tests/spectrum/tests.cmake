# The ZX Spectrum example run in the Z80 host with a 48K memory map.
include(${CMAKE_SOURCE_DIR}/tests/host/z80_host.cmake)
add_test(NAME spectrum_zxscreen
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/spectrum/zxscreen.sh $<TARGET_FILE:yarx>
                 "${YARX_Z80_HOST}" ${CMAKE_SOURCE_DIR} $<TARGET_FILE:yarx-tap>)
set_tests_properties(spectrum_zxscreen PROPERTIES SKIP_RETURN_CODE 77)
