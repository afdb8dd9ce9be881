# The element document component and its three dialogs (offscreen); the
# dialog tests save pictures into $ORBISK_ARTIFACTS or artifacts/ here.
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(solid_obj_vcl_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/doc/SolidObjVclTest.cpp ${CMAKE_CURRENT_LIST_DIR}/doc/DocDialogsTest.cpp
  LIBS orbisk_workspace_document orbisk_testsupport_machine Qt6::Test)
target_compile_definitions(solid_obj_vcl_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
