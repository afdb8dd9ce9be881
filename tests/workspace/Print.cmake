# The printed report: layout and pages on a recording canvas, the command to PDF.
if(TARGET orbisk_workspace AND TARGET orbisk_workspace_gui)
  orbisk_add_test(print_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintTest.cpp LIBS orbisk_workspace_gui)
endif()
