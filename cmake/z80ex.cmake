# Finds Debian's libz80ex-dev (the Z80 emulator library of yarx-cpm and of
# the test host): sets Z80EX_FOUND, Z80EX_INCLUDE_DIR, Z80EX_LIBRARY and
# Z80EX_DASM_LIBRARY (its disassembler) in the including directory's scope
# (the find results are cached, so each inclusion is cheap).
find_path(Z80EX_INCLUDE_DIR z80ex/z80ex.h)
find_library(Z80EX_LIBRARY z80ex)
find_library(Z80EX_DASM_LIBRARY z80ex_dasm)
if(Z80EX_INCLUDE_DIR AND Z80EX_LIBRARY AND Z80EX_DASM_LIBRARY)
  set(Z80EX_FOUND TRUE)
else()
  set(Z80EX_FOUND FALSE)
  get_property(told GLOBAL PROPERTY YARX_Z80EX_TOLD)
  if(NOT told)
    set_property(GLOBAL PROPERTY YARX_Z80EX_TOLD TRUE)
    message(STATUS "z80ex not found (Debian: libz80ex-dev): no yarx-cpm, and the examples are not run")
  endif()
endif()
