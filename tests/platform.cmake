omr_add_test(tst_platform tst_platform.cpp)
