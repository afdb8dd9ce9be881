# The measurement going out: the 3D view (QOpenGLWidget in a compatibility
# profile), printing, and the office facades of the Word and Excel reports.
find_package(Qt6 COMPONENTS OpenGLWidgets PrintSupport REQUIRED)
find_package(OpenGL REQUIRED)
target_link_libraries(orbisk_workspace_gui PUBLIC orbisk_office Qt6::OpenGLWidgets Qt6::PrintSupport OpenGL::GL)
