# The main window's pictures (tool-button icons, the program icon) and the
# shipped default settings, built into the library as Qt resources.
file(GLOB ORBISK_ICON_FILES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/resources/icons/*.svg)
qt_add_resources(orbisk_workspace_gui orbisk_main_resources
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${ORBISK_ICON_FILES} ${PROJECT_SOURCE_DIR}/resources/defaults/ORBISK.INI)
