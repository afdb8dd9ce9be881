orbisk_add_test(spc_chartdata_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlFactorsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ChartDataTest.cpp
  LIBS orbisk_spc)
