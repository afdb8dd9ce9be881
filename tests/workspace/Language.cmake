# The language switch.
if(TARGET orbisk_workspace_gui)
  orbisk_add_test(language_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LanguageTest.cpp LIBS orbisk_workspace_gui)
endif()
