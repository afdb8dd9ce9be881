# The splash: its shipped picture and sound as resources, its sound through
# Qt Multimedia.
find_package(Qt6 COMPONENTS Multimedia REQUIRED)
qt_add_resources(orbisk_workspace_gui orbisk_splash_resources
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}/resources
  FILES ${PROJECT_SOURCE_DIR}/resources/defaults/desktop.bmp ${PROJECT_SOURCE_DIR}/resources/defaults/Head.wav)
target_link_libraries(orbisk_workspace_gui PUBLIC Qt6::Multimedia)
