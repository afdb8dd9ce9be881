# The object tree with its SPC dialog, and the SPC page of the main window
# (offscreen); pictures go to $ORBISK_ARTIFACTS or artifacts/ here.
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(spc_workspace_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tree/ObjTreeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/spcpage/SpcPageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spcpage/SpcWindowTest.cpp
  LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
target_compile_definitions(spc_workspace_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
