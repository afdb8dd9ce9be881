# Checks that the libraries link in one order: no library reaches itself
# through the libraries it links (its own and, through them, theirs). Static
# libraries that need each other build only as a cycle, which hides a layer
# placed wrongly; configuring stops with the cycle named.

# Every target made in dir and the folders below it.
function(orbisk_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orbisk_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The libraries of the list that the target links directly, privately or
# for its users.
function(orbisk_linked_libraries target libraries out)
  set(result)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(links)
      foreach(link IN LISTS links)
        # A private link of a static library reaches its users as LINK_ONLY.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link IN_LIST libraries AND NOT link IN_LIST result)
          list(APPEND result ${link})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Depth-first walk from node; path is the chain of libraries being walked.
function(orbisk_walk_links node path libraries)
  list(APPEND path ${node})
  orbisk_linked_libraries(${node} "${libraries}" links)
  foreach(next IN LISTS links)
    if(next IN_LIST path)
      list(FIND path ${next} at)
      list(SUBLIST path ${at} -1 loop)
      list(APPEND loop ${next})
      list(JOIN loop " -> " text)
      message(FATAL_ERROR "Library cycle: ${text}")
    endif()
    get_property(done GLOBAL PROPERTY ORBISK_LINKS_CHECKED_${next})
    if(NOT done)
      orbisk_walk_links(${next} "${path}" "${libraries}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ORBISK_LINKS_CHECKED_${node} TRUE)
endfunction()

# Checks the libraries (static, shared, object, interface) made in dir and
# below it.
function(orbisk_check_library_order dir)
  orbisk_targets_below(${dir} targets)
  set(libraries)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "LIBRARY$")
      list(APPEND libraries ${t})
    endif()
  endforeach()
  foreach(lib IN LISTS libraries)
    get_property(done GLOBAL PROPERTY ORBISK_LINKS_CHECKED_${lib})
    if(NOT done)
      orbisk_walk_links(${lib} "" "${libraries}")
    endif()
  endforeach()
endfunction()
