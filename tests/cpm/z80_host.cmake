# The Z80 host for running the examples (z80_host.cpp), built when Debian's
# libz80ex-dev is installed.  Sets YARX_Z80_HOST to the host's target file,
# or leaves it empty.  Included by every test group that runs a program.
include_guard(GLOBAL)
find_path(Z80EX_INCLUDE_DIR z80ex/z80ex.h)
find_library(Z80EX_LIBRARY z80ex)
if(Z80EX_INCLUDE_DIR AND Z80EX_LIBRARY)
  add_executable(z80_host ${CMAKE_SOURCE_DIR}/tests/cpm/z80_host.cpp)
  target_include_directories(z80_host PRIVATE ${Z80EX_INCLUDE_DIR})
  target_link_libraries(z80_host PRIVATE ${Z80EX_LIBRARY})
  set(YARX_Z80_HOST $<TARGET_FILE:z80_host>)
else()
  message(STATUS "z80ex not found (Debian: libz80ex-dev): the examples are not run")
  set(YARX_Z80_HOST "")
endif()
