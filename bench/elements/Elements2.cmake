# The curve methods and the multi-point line.
orbisk_add_bench(bench_elements2 SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurveBench.cpp LIBS orbisk_elements)
