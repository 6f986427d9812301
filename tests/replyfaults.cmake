omr_add_test(tst_replyfaults tst_replyfaults.cpp omrfixture.h)
