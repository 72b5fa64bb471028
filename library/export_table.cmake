# Reads exports.table, the one list of VornQX.dll's exports, and makes from
# it what the link, the release and the tests read: the export lists in this
# directory's build tree (VornQX.def, plain names; on an arch of decorated
# names, VornQX-x86.def with the argument bytes for the GNU tools and
# VornQX-x86-msvc.def for MSVC's librarian, which binds the decorated
# names to the plain ones),
# the tests' header vornqx_export_table.h (target vornqx_export_table), and
# export_ordinals, "1=FindNewQX 2=GetQXList", for the PE check. A line out of
# form, a name twice or an ordinal out of turn stops the configure.
set(export_table ${CMAKE_CURRENT_SOURCE_DIR}/exports.table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${export_table})

# Each line ends with a newline, dropped at the end (a list would split the
# .def lines at their semicolons).
set(names "")
set(plain_lines "")
set(decorated_lines "")
set(librarian_lines "")
set(header_lines "")
set(export_ordinals "")
set(next_ordinal 1)
file(STRINGS ${export_table} table_lines)
foreach(line IN LISTS table_lines)
  if(line MATCHES "^(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+) ([A-Za-z_][A-Za-z0-9_]*) ([0-9]+) ([^ ].*)$")
    message(FATAL_ERROR "${export_table}: not \"ORDINAL NAME ARGUMENT-BYTES "
      "WHAT-FOR\": ${line}")
  endif()
  set(ordinal ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(bytes ${CMAKE_MATCH_3})
  set(comment ${CMAKE_MATCH_4})
  if(NOT ordinal EQUAL next_ordinal)
    message(FATAL_ERROR "${export_table}: ${name} at ordinal ${ordinal}, where "
      "the next is ${next_ordinal}: ordinals never move, and a new export "
      "takes the next one")
  endif()
  if(name IN_LIST names)
    message(FATAL_ERROR "${export_table}: ${name} twice")
  endif()
  math(EXPR slot_rest "${bytes} % 4")
  if(NOT slot_rest EQUAL 0)
    message(FATAL_ERROR "${export_table}: ${name} takes ${bytes} bytes, but "
      "x86 __stdcall arguments take whole 4-byte slots")
  endif()
  list(APPEND names ${name})
  string(APPEND plain_lines "  ; ${comment}\n  ${name} @${ordinal}\n")
  string(APPEND decorated_lines "  ; ${comment}\n  ${name}@${bytes} @${ordinal}\n")
  string(APPEND librarian_lines "  ; ${comment}\n  _${name}@${bytes} @${ordinal} ==${name}\n")
  string(APPEND header_lines "  X(${ordinal}, ${name}, ${bytes}) \\\n")
  string(APPEND export_ordinals " ${ordinal}=${name}")
  math(EXPR next_ordinal "${next_ordinal} + 1")
endforeach()
if(names STREQUAL "")
  message(FATAL_ERROR "${export_table}: no exports")
endif()
string(STRIP "${export_ordinals}" export_ordinals)

string(REGEX REPLACE "\n$" "" def_exports "${plain_lines}")
configure_file(VornQX.def.in VornQX.def @ONLY)
string(REGEX REPLACE "\n$" "" def_exports "${decorated_lines}")
configure_file(VornQX-x86.def.in VornQX-x86.def @ONLY)
string(REGEX REPLACE "\n$" "" def_exports "${librarian_lines}")
configure_file(VornQX-x86-msvc.def.in VornQX-x86-msvc.def @ONLY)
string(REGEX REPLACE " \\\\\n$" "" header_exports "${header_lines}")
configure_file(vornqx_export_table.h.in
  ${PROJECT_BINARY_DIR}/exports/vornqx_export_table.h @ONLY)

add_library(vornqx_export_table INTERFACE)
target_include_directories(vornqx_export_table INTERFACE
  ${PROJECT_BINARY_DIR}/exports)
