# Peak memory of reading the SPC files, per byte of input.
orbisk_add_bench(bench_spcreadcost SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpcReadCostBench.cpp LIBS orbisk_spc)
