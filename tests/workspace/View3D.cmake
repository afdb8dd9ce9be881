# The 3D view (needs an OpenGL context: runs under xvfb, skips without one).
if(ORBISK_BUILD_GUI AND TARGET orbisk_workspace_gui)
  orbisk_add_test(view3d_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/View3DTest.cpp LIBS orbisk_workspace_gui)
endif()
