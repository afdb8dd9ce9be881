# Constructed elements, curves, midpoint elements, the statistics element and
# the pick map.
target_sources(orbisk_elements PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConstructHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveMethods.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Curve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SIILine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SLinLinMid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SSum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolidMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SPointCir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SRectangle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SCirCirL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SLinCir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SCirCir.cpp
)
