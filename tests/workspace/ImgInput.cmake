# Points from the picture: the headless engine, and the controller's image
# inputs over a real view, tables and element document (offscreen).
orbisk_add_test(workspace_img_input_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/imgin/ImgInputTest.cpp ${PROJECT_SOURCE_DIR}/tests/video/GridPicture.cpp
  LIBS orbisk_workspace)
