orbisk_add_bench(bench_spcchart SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartBench.cpp LIBS orbisk_spc)
