omr_add_core_test(tst_replyframer tst_replyframer.cpp)
omr_add_core_test(tst_linkproperty tst_linkproperty.cpp linkproperty.cpp linkproperty.h manualclock.h)
