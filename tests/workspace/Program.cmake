# Part-program steps, captions and the .aut file (engine), and the program
# holder with its step list (offscreen).
find_package(Qt6 COMPONENTS Test REQUIRED)
orbisk_add_test(program_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/program/PrgCodeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/program/AutFileTest.cpp
  LIBS orbisk_workspace)
orbisk_add_test(program_gui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/program/PrgListBoxTest.cpp
  LIBS orbisk_workspace_gui Qt6::Test)
target_compile_definitions(program_gui_tests PRIVATE
  ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
