# The measurement document: the element factory, the coordinate systems, the
# element group and the measurement file.
target_sources(orbisk_elements PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Axis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolidObj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeaFile.cpp
)
