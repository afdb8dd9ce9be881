# Drawing of the elements: the drawing context and pens, the canvas drawing,
# the pick-map marking and the 3D drawing through the GL sink.
target_sources(orbisk_elements PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DrawContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkMapElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawGLElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawCompound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkMapCompound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawGLCompound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AxisGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawGroup.cpp
)
