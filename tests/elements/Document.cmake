# Tests of the measurement document: factory and value lists, coordinate
# systems, element group, measurement file, and the DXF read back by ezdxf.
set(_doc ${CMAKE_CURRENT_LIST_DIR})
orbisk_add_test(document_tests
  SOURCES ${_doc}/FactoryTest.cpp ${_doc}/AxisTest.cpp ${_doc}/SolidObjTest.cpp
          ${_doc}/MeaFileTest.cpp ${_doc}/DxfReadTest.cpp ${_doc}/TransformTableTest.cpp
  LIBS orbisk_elements)
target_compile_definitions(document_tests PRIVATE READ_DXF_SCRIPT="${_doc}/read_dxf.py")
