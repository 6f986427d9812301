omr_add_test(tst_definition_loading tst_definition_loading.cpp omrfixture.h)
omr_add_test(tst_reading tst_reading.cpp omrfixture.h)
omr_add_test(tst_datafile tst_datafile.cpp omrfixture.h)
omr_add_core_test(tst_sheetreading tst_sheetreading.cpp)
