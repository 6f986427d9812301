omr_add_test(tst_datalist tst_datalist.cpp omrfixture.h)
