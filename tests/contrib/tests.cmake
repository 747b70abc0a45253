# Editor and build integration (contrib/) against real yarx output.
# Each test skips itself (status 77) when its outside tool is missing.
set(contrib_dir ${CMAKE_SOURCE_DIR}/tests/contrib)
add_test(NAME contrib_vim_quickfix
         COMMAND bash ${contrib_dir}/vim_quickfix.sh $<TARGET_FILE:yarx> ${CMAKE_SOURCE_DIR})
add_test(NAME contrib_vim_syntax COMMAND bash ${contrib_dir}/vim_syntax.sh ${CMAKE_SOURCE_DIR})
add_test(NAME contrib_vscode_matcher
         COMMAND bash ${contrib_dir}/vscode_matcher.sh $<TARGET_FILE:yarx> ${CMAKE_SOURCE_DIR})
add_test(NAME contrib_vscode_grammar COMMAND bash ${contrib_dir}/vscode_grammar.sh ${CMAKE_SOURCE_DIR})
add_test(NAME contrib_vscode_extension
         COMMAND bash ${contrib_dir}/vscode_extension.sh ${CMAKE_SOURCE_DIR})
add_test(NAME contrib_make_rules
         COMMAND bash ${contrib_dir}/make_rules.sh $<TARGET_FILE:yarx> ${CMAKE_SOURCE_DIR})
set_tests_properties(contrib_vim_quickfix contrib_vim_syntax contrib_vscode_matcher
                     contrib_vscode_grammar contrib_vscode_extension contrib_make_rules
                     PROPERTIES SKIP_RETURN_CODE 77)
