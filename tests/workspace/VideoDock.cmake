# The main window's video panel floated out of the picture page and docked
# back, over a simulated Picolo board, on the X display when there is one.
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(main_window_video_dock_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/VideoDockTest.cpp
    LIBS orbisk_workspace_gui Qt6::Test)
  target_compile_definitions(main_window_video_dock_tests PRIVATE
    ORBISK_TEST_BOARD_DIR="${ORBISK_BOARD_LIB_DIR}"
    ORBISK_TEST_BOARD_BROKEN_DIR="${ORBISK_BOARD_BROKEN_DIR}"
    ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
  add_dependencies(main_window_video_dock_tests ${ORBISK_BOARD_SIMS})
endif()
