# SPC data model, statistics, value texts, users and the .spr/.spc files.
set(_spcdata ${CMAKE_CURRENT_LIST_DIR})
orbisk_add_test(spc_data_tests
  SOURCES ${_spcdata}/SpcDataTest.cpp ${_spcdata}/SpcFileTest.cpp
  LIBS orbisk_spc)
