# cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -P InstallCheck.cmake
# Installs the build into PREFIX and fails when a library lands in
# lib/orbisk/boards (where the program loads board libraries from when
# $ORBISK_BOARD_LIBS is not set) or the simulated libraries are not in their
# own folder.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
if(NOT EXISTS ${PREFIX}/bin/orbisk)
  message(FATAL_ERROR "the program was not installed into ${PREFIX}/bin")
endif()
file(GLOB_RECURSE default_folder ${PREFIX}/lib/orbisk/boards/*)
if(default_folder)
  message(FATAL_ERROR "installed where the program looks for boards: ${default_folder}")
endif()
foreach(lib BL32 picolo32 IV4DLL95 IV4DLLNT tekdci32)
  if(NOT EXISTS ${PREFIX}/lib/orbisk/simulated-boards/lib${lib}.so)
    message(FATAL_ERROR "lib${lib}.so is not in lib/orbisk/simulated-boards")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
