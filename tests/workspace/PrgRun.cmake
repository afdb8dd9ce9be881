# Part-program replay: the demo jitter and the wait's beeps (engine), the
# controller's recording and replay, and the main window replaying what it
# recorded (offscreen, the machine over the counter simulator).
orbisk_add_test(prg_run_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay/PrgRunTest.cpp
  LIBS orbisk_workspace)
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(prg_replay_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay/PrgReplayTest.cpp
    LIBS orbisk_workspace_gui Qt6::Test)
endif()
if(ORBISK_BUILD_GUI)
  orbisk_add_test(prg_window_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay/PrgRunWindowTest.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
endif()
