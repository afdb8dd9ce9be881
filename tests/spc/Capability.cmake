orbisk_add_test(spc_capability_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CapabilityTest.cpp
  LIBS orbisk_spc)
