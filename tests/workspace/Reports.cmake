# The Word and Excel reports of a measurement, read back by openpyxl and python-docx.
if(TARGET orbisk_workspace_gui)
  orbisk_add_test(reports_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportsTest.cpp LIBS orbisk_workspace_gui)
  target_compile_definitions(reports_tests PRIVATE READ_OFFICE_SCRIPT="${PROJECT_SOURCE_DIR}/tests/platform/read_office.py")
endif()
