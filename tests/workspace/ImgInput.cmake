# Points from the picture: the headless engine, and the controller's image
# inputs over a real view, tables and element document (offscreen).
orbisk_add_test(workspace_img_input_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/imgin/ImgInputTest.cpp ${PROJECT_SOURCE_DIR}/tests/video/GridPicture.cpp
  LIBS orbisk_workspace)

if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(workspace_img_input_controller_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/imgin/ImgInputVclTest.cpp ${CMAKE_CURRENT_LIST_DIR}/imgin/ImgInputWindowTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/video/GridPicture.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  target_compile_definitions(workspace_img_input_controller_tests PRIVATE
    ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts"
    ORBISK_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/resources/samples")
endif()
