# The image views, the calibration-table component and the resolution
# dialogs (offscreen), and the generator of the shipped sample picture and
# table (resources/samples). Pictures of the forms go into $ORBISK_ARTIFACTS
# or artifacts/ here.
if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  add_executable(orbisk_make_samples ${PROJECT_SOURCE_DIR}/resources/samples/make_samples.cpp)
  target_link_libraries(orbisk_make_samples PRIVATE orbisk_video)
  orbisk_add_test(image_view_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/view/ResDlgTest.cpp ${CMAKE_CURRENT_LIST_DIR}/view/ImgTabVclTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/view/ImgVclTest.cpp ${CMAKE_CURRENT_LIST_DIR}/view/ViewWindowTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/video/GridPicture.cpp
    LIBS orbisk_workspace_gui orbisk_testsupport_machine Qt6::Test)
  target_compile_definitions(image_view_tests PRIVATE
    ORBISK_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/artifacts"
    ORBISK_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/resources/samples")
endif()
