# The Z80 host for running the ZX Spectrum and Amstrad CPC examples
# (z80_host.cpp), built when z80ex is found.  Sets YARX_Z80_HOST to the
# host's target file, or leaves it empty.  Included by every test group that
# runs such a program.
include_guard(GLOBAL)
include(${CMAKE_SOURCE_DIR}/cmake/z80ex.cmake)
if(Z80EX_FOUND)
  add_executable(z80_host ${CMAKE_SOURCE_DIR}/tests/host/z80_host.cpp)
  target_include_directories(z80_host PRIVATE ${Z80EX_INCLUDE_DIR})
  target_link_libraries(z80_host PRIVATE ${Z80EX_LIBRARY})
  set(YARX_Z80_HOST $<TARGET_FILE:z80_host>)
else()
  set(YARX_Z80_HOST "")
endif()
