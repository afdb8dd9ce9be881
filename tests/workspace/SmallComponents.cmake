# The connection lamp, the tray component and the idle scheduler (offscreen).
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(small_components_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/small/BSLedTest.cpp ${CMAKE_CURRENT_LIST_DIR}/small/TrayCompTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/small/IdleControlTest.cpp
  LIBS orbisk_workspace_gui Qt6::Test)
target_compile_definitions(small_components_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
