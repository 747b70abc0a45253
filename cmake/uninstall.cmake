# Removes one installation made by `make install`: every file in the list
# CMake wrote when it installed them, then the documentation directory if
# that left it empty. Other files, and the shared directories above, stay.
#
#   cmake -D MANIFEST=<the installation's file list> [-D DESTDIR=<dir>] -D DOCDIR=<dir>
#         -P uninstall.cmake
#
# The list names the files under the prefix alone; DESTDIR goes in front.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No installation recorded for this destination: ${MANIFEST} is missing.\n"
                      "Give make uninstall the PREFIX and DESTDIR that make install had.")
endif()

file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  set(file "${DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "Cannot remove ${file}")
    endif()
  endif()
endforeach()

if(IS_DIRECTORY "${DOCDIR}")
  file(GLOB left LIST_DIRECTORIES true "${DOCDIR}/*")
  if(NOT left)
    message(STATUS "Removing: ${DOCDIR}")
    file(REMOVE_RECURSE "${DOCDIR}")
  endif()
endif()
file(REMOVE "${MANIFEST}")
