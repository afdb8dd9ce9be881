# The SPC program's collection, the SPC component and the feature grid
# (offscreen); pictures go to $ORBISK_ARTIFACTS or artifacts/ here.
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(spc_component_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui/PrgSpcVclTest.cpp ${CMAKE_CURRENT_LIST_DIR}/gui/SpcFeatureVclTest.cpp
  LIBS orbisk_spc_gui orbisk_testsupport_machine Qt6::Test)
target_compile_definitions(spc_component_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts"
  READ_OFFICE_SCRIPT="${PROJECT_SOURCE_DIR}/tests/platform/read_office.py")
