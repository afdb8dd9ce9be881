# The chart control: kinds, links, redraws, pictures and the Excel output.
if(TARGET orbisk_spc_gui)
  orbisk_add_test(spc_chart_component_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartComponentTest.cpp
    LIBS orbisk_spc_gui)
  target_compile_definitions(spc_chart_component_test PRIVATE
    READ_OFFICE_SCRIPT="${PROJECT_SOURCE_DIR}/tests/platform/read_office.py")
endif()
