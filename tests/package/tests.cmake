# The Debian package (make deb) of the release build: contents, lintian,
# install and removal in a scratch root. Skipped without dpkg-dev.
if(NOT YARX_SANITIZE)
  add_test(NAME debian_package
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_deb.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR})
  set_tests_properties(debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
