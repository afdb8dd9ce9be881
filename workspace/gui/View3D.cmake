# The 3D view: QOpenGLWidget in a compatibility profile, printing.
find_package(Qt6 COMPONENTS OpenGLWidgets PrintSupport REQUIRED)
find_package(OpenGL REQUIRED)
target_link_libraries(orbisk_workspace_gui PUBLIC Qt6::OpenGLWidgets Qt6::PrintSupport OpenGL::GL)
