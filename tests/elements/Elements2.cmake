# Tests of the constructed elements, curves, midpoint elements, statistics
# element and pick map.
set(_e2 ${CMAKE_CURRENT_LIST_DIR})
orbisk_add_test(elements2_tests
  SOURCES ${_e2}/CurveMethodsTest.cpp ${_e2}/CurveTest.cpp ${_e2}/MidElementsTest.cpp
          ${_e2}/LineDistanceTest.cpp ${_e2}/SumMapTest.cpp ${_e2}/CircleConstructionsTest.cpp
          ${_e2}/RectangleTest.cpp ${_e2}/VerdictTest.cpp
  LIBS orbisk_elements)
