# Result-table layout over recording cell targets.
orbisk_add_test(spc_resulttables_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultTablesTest.cpp
  LIBS orbisk_spc)
