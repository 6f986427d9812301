# The saved fuzzing corpora, replayed once per input without a fuzzing engine.
foreach(omr_corpus_name formdefinition sheetdecoder definitiontext designinput replyframer datalines)
  add_executable(fuzzcorpus_${omr_corpus_name}
    ${PROJECT_SOURCE_DIR}/fuzz/fuzz_${omr_corpus_name}.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/corpusrunner.cpp)
  if(omr_corpus_name MATCHES "^(definitiontext|designinput)$")
    target_link_libraries(fuzzcorpus_${omr_corpus_name} PRIVATE omrdesigner)
    target_include_directories(fuzzcorpus_${omr_corpus_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  elseif(omr_corpus_name STREQUAL "replyframer")
    # A batch through the whole link, from the generator the link's property test uses.
    target_sources(fuzzcorpus_${omr_corpus_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/linkproperty.cpp)
    target_include_directories(fuzzcorpus_${omr_corpus_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(fuzzcorpus_${omr_corpus_name} PRIVATE omrsim)
  else()
    target_link_libraries(fuzzcorpus_${omr_corpus_name} PRIVATE omrcore)
  endif()
  add_test(NAME fuzzcorpus_${omr_corpus_name}
    COMMAND fuzzcorpus_${omr_corpus_name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${omr_corpus_name})
  set_tests_properties(fuzzcorpus_${omr_corpus_name} PROPERTIES TIMEOUT 600)
endforeach()
