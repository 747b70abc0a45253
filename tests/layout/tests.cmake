add_test(NAME layout_floors
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layout/check_floors.sh ${CMAKE_SOURCE_DIR})
