# Writing and reading an SPC data file.
orbisk_add_bench(bench_spcfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpcFileBench.cpp LIBS orbisk_spc)
