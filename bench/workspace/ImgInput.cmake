# Image inputs: one edge-point input on a 400 x 400 window of a 1280 x 1024
# picture (beside OpenCV's threshold, closing and contours when found), and
# one grid count of a 1280 x 1024 grid picture.
find_package(OpenCV QUIET COMPONENTS core imgproc)
orbisk_add_bench(bench_img_input
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImgInputBench.cpp ${PROJECT_SOURCE_DIR}/tests/video/GridPicture.cpp
  LIBS orbisk_workspace)
if(OpenCV_FOUND)
  target_compile_definitions(bench_img_input PRIVATE ORBISK_WITH_OPENCV=1)
  target_include_directories(bench_img_input SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(bench_img_input PRIVATE ${OpenCV_LIBS})
endif()
