# The statement fast path against the parser alone: yarx_grammar_only is
# yarx with the fast path off, yarx_event_log yarx with the run record's
# event log and a switch for the fast path (both built for these tests, not
# installed).
add_executable(yarx_grammar_only tests/fast_path/grammar_only.cpp)
yarx_program(yarx_grammar_only)  # linked as yarx is, for timing beside it
add_executable(yarx_event_log tests/fast_path/event_log_main.cpp)
target_include_directories(yarx_event_log PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_link_libraries(yarx_event_log PRIVATE yarx_core)

add_test(NAME fixtures_grammar_only
         COMMAND yarx_fixtures $<TARGET_FILE:yarx_grammar_only> ${CMAKE_SOURCE_DIR}/tests/fixtures)

add_test(NAME fast_path_same_outputs
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fast_path/same_outputs.sh $<TARGET_FILE:yarx>
                 $<TARGET_FILE:yarx_grammar_only> $<TARGET_FILE:yarx_event_log> ${CMAKE_SOURCE_DIR})
set_tests_properties(fast_path_same_outputs PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME fast_path_random_statements
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fast_path/random_statements.sh $<TARGET_FILE:yarx>
                 $<TARGET_FILE:yarx_grammar_only> $<TARGET_FILE:yarx_event_log>)
set_tests_properties(fast_path_random_statements PROPERTIES SKIP_RETURN_CODE 77)
