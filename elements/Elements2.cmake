# Constructed elements, curves, midpoint elements, the statistics element and
# the pick map.
target_sources(orbisk_elements PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConstructHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveMethods.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Curve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidElements.cpp
)
