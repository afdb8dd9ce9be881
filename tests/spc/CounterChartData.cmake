orbisk_add_test(spc_counterchart_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CounterChartDataTest.cpp
  LIBS orbisk_spc)
