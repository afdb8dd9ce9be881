# The splash.
if(TARGET orbisk_workspace_gui)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(splash_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplashTest.cpp LIBS orbisk_workspace_gui Qt6::Test)
endif()
