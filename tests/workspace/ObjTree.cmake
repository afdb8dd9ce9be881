# The object tree and its SPC dialog (offscreen); pictures go to
# $ORBISK_ARTIFACTS or artifacts/ here.
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(obj_tree_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tree/ObjTreeTest.cpp
  LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
target_compile_definitions(obj_tree_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
