# The user documentation: the examples of the guide and the error reference
# are run and must show what the documents show, every message is in the
# reference, the manual page is lint-clean, and install/uninstall work.
# The sessions' companion tools: yarx-cpm only where z80ex was found.
set(docs_tools $<TARGET_FILE:yarx-port> $<TARGET_FILE:yarx-tap> $<TARGET_FILE:yarx-cycles>
               $<TARGET_FILE:yarx-sld>)
if(TARGET yarx-cpm)
  list(APPEND docs_tools $<TARGET_FILE:yarx-cpm>)
endif()
foreach(doc guide errors)
  add_test(NAME docs_${doc}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/run_transcripts.sh $<TARGET_FILE:yarx>
                   ${CMAKE_SOURCE_DIR}/docs/${doc}.md ${docs_tools})
endforeach()

add_test(NAME docs_reserved_words
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_reserved.sh ${CMAKE_SOURCE_DIR})

add_test(NAME docs_every_message
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_messages.sh ${CMAKE_SOURCE_DIR}/src
                 ${CMAKE_SOURCE_DIR}/docs/errors.md)

add_test(NAME docs_manual_page
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_man.sh $<TARGET_FILE:yarx>
                 ${CMAKE_SOURCE_DIR}/docs/yarx.1)
set_tests_properties(docs_manual_page PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME install_uninstall
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_install.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR})
set_tests_properties(docs_guide docs_errors install_uninstall PROPERTIES TIMEOUT 300)

add_test(NAME docs_packages
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/docs/check_packages.sh ${CMAKE_SOURCE_DIR})
