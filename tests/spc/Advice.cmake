orbisk_add_test(spc_advice_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AdviceTest.cpp
  LIBS orbisk_spc)
