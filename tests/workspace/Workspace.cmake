# The workspace's point-collection and settings rules, headless.
orbisk_add_test(workspace_engine_tests
  SOURCES PointInputTest.cpp DesktopSetupTest.cpp MouseInputTest.cpp
  LIBS orbisk_workspace)

if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  # The measuring controller over a real element document.
  orbisk_add_test(workspace_controller_tests
    SOURCES MapImgDocTest.cpp
    LIBS orbisk_workspace_gui Qt6::Test)
  # The main window offscreen, the machine over the counter simulator.
  orbisk_add_test(workspace_main_window_tests
    SOURCES MainWindowTest.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  # Its 3D page on the X display (skips without one).
  orbisk_add_test(workspace_main_window_gl_tests
    SOURCES MainWindowGLTest.cpp
    LIBS orbisk_workspace_gui)
  foreach(t workspace_controller_tests workspace_main_window_tests workspace_main_window_gl_tests)
    target_compile_definitions(${t} PRIVATE ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
  endforeach()
endif()
