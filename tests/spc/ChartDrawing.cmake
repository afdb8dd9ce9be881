# Chart drawing on a recording canvas.
orbisk_add_test(spc_chartdraw_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartDrawTest.cpp
  LIBS orbisk_spc)
