# The main window's table, picture, tree, counter-kind and lamp commands and
# the language switch, driven through the real window offscreen.
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(device_commands_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceCommandsTest.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  target_compile_definitions(device_commands_tests PRIVATE
    ORBISK_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/resources/samples")
endif()
