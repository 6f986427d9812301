omr_add_designer_test(tst_printing tst_printing.cpp surfacefixture.h designerfixture.h)
