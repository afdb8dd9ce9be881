# The language switch: the forms' English texts as a resource.
qt_add_resources(orbisk_workspace_gui orbisk_language_resources
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/translations/en.txt)
