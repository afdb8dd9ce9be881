if(ORBISK_BUILD_GUI)
  orbisk_add_bench(bench_main_window
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MainWindowBench.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport)
endif()
