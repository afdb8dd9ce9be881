# Tests of the element drawing: the drawing context, the canvas drawing, the
# pick-map marking and the 3D drawing through a recording GL sink; with the
# GUI, pictures of a QPainter canvas and of an offscreen OpenGL context.
set(DRAWING_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DrawContextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawElementsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkMapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawGLTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawCompoundTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawIndexTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AxisGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawGroupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawKindsTest.cpp
)
orbisk_add_test(drawing_tests SOURCES ${DRAWING_TEST_SOURCES} LIBS orbisk_elements)

if(ORBISK_BUILD_GUI)
  target_sources(drawing_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DrawPictureTest.cpp)
  target_link_libraries(drawing_tests PRIVATE orbisk_platform_qt)
endif()

if(ORBISK_BUILD_GUI)
  find_package(Qt6 COMPONENTS OpenGL REQUIRED)
  orbisk_add_test(drawing_gl_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawGLPictureTest.cpp
    LIBS orbisk_elements_gui Qt6::OpenGL)
endif()
