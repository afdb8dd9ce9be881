# The setup-password lock: digest store and dialogs.
if(TARGET orbisk_workspace_gui)
  find_package(Qt6 COMPONENTS Test REQUIRED)
  orbisk_add_test(password_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PasswordTest.cpp LIBS orbisk_workspace_gui Qt6::Test)
endif()
