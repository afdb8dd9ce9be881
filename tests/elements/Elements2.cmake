# Tests of the constructed elements, curves, midpoint elements, statistics
# element and pick map.
orbisk_add_test(elements2_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurveMethodsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CurveTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MidElementsTest.cpp
  LIBS orbisk_elements)
