# The library's version, read from the public header, the one place it is
# written: sets VORNQX_VERSION (MAJOR.MINOR.PATCH). The build includes this file for its
# project(); run by `cmake -P`, it prints the version (scripts/version).
set(vornqx_header ${CMAKE_CURRENT_LIST_DIR}/../include/VornQX.h)
set(vornqx_numbers "")
foreach(vornqx_part IN ITEMS MAJOR MINOR PATCH)
  file(STRINGS ${vornqx_header} vornqx_line
    REGEX "^#define VORNQX_VERSION_${vornqx_part} [0-9]+$")
  list(LENGTH vornqx_line vornqx_lines)
  if(NOT vornqx_lines EQUAL 1)
    message(FATAL_ERROR "${vornqx_header} needs one line "
      "'#define VORNQX_VERSION_${vornqx_part} NUMBER'")
  endif()
  string(REGEX REPLACE ".* " "" vornqx_line "${vornqx_line}")
  list(APPEND vornqx_numbers ${vornqx_line})
endforeach()
list(JOIN vornqx_numbers . VORNQX_VERSION)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # message() writes to stderr; the scripts read stdout.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${VORNQX_VERSION})
elseif(NOT CMAKE_SCRIPT_MODE_FILE)
  # A new version in the header configures the build anew.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vornqx_header})
endif()
