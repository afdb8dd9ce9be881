# Result tables on string grids and worksheet cells.
if(TARGET orbisk_spc_gui)
  orbisk_add_test(spc_tables_qt_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpcTablesQtTest.cpp
    LIBS orbisk_spc_gui)
endif()
