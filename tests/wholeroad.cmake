# The whole road across both programs: the designer's windows draw and save
# a form that the reader program's windows then read sheets by, in one
# program folder. Both programs' libraries link into one executable; the
# designer's windows want a screen as large as an operator's.
add_executable(tst_wholeroad tst_wholeroad.cpp designerfixture.h)
target_link_libraries(tst_wholeroad PRIVATE omrdesigner omrreader omrsim Qt6::Test)
target_include_directories(tst_wholeroad PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME tst_wholeroad COMMAND tst_wholeroad)
set_tests_properties(tst_wholeroad PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/offscreen-screen.json;OMR_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}"
  TIMEOUT 600)
