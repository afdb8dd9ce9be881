# The object tree joins the element document and the SPC component.
target_link_libraries(orbisk_workspace_gui PUBLIC orbisk_spc_gui)
