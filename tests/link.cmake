# On a screen larger than the main window, as the operators' are: the
# window's place on it is tested.
omr_test_executable(tst_startup "omrreader;omrsim"
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/offscreen-screen.json"
  tst_startup.cpp omrfixture.h)
omr_add_test(tst_link tst_link.cpp omrfixture.h)
omr_add_core_test(tst_readerlink tst_readerlink.cpp)
