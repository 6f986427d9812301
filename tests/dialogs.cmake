omr_add_test(tst_settingsdlg tst_settingsdlg.cpp)
omr_add_test(tst_frmatama tst_frmatama.cpp)
omr_add_test(tst_eyevalues tst_eyevalues.cpp)
