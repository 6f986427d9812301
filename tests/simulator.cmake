omr_add_test(tst_simulator tst_simulator.cpp)
add_dependencies(tst_simulator omrsim-run)
target_compile_definitions(tst_simulator PRIVATE OMRSIM_EXE="$<TARGET_FILE:omrsim-run>")
