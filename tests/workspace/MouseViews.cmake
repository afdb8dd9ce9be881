# The mouse on the main window's measuring view and overview (offscreen),
# on the shipped sample picture.
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(mouse_view_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mouse/MouseViewTest.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  target_compile_definitions(mouse_view_tests PRIVATE
    ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts"
    ORBISK_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/resources/samples")
endif()
