# The main window's layout, menu, lamp, glyph, file-dialog, print and
# language commands as the operator sees them (offscreen).
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(window_commands_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowCommandsTest.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  target_compile_definitions(window_commands_tests PRIVATE
    ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
endif()
