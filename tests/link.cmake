omr_add_test(tst_startup tst_startup.cpp omrfixture.h)
omr_add_test(tst_link tst_link.cpp omrfixture.h)
omr_add_core_test(tst_readerlink tst_readerlink.cpp)
