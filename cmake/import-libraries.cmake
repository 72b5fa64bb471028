# vornqx_import_libraries(DLLTOOL FOLDER FORMAT): import libraries in FOLDER
# of the system DLLs whose export lists are in clang-mingw/ (the functions
# used, nothing more), by llvm-dlltool for the arch; FORMAT names each, NAME
# standing for the DLL's (libNAME.a for MinGW, NAME.lib for MSVC). The lists
# name __stdcall functions decorated (GetDriveTypeA@4), as 32-bit x86
# callers do, and llvm-dlltool takes that off the names it imports (-k); the
# other arches' lists go without.
function(vornqx_import_libraries dlltool folder format)
  file(GLOB import_lists ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/clang-mingw/*.def)
  set(kill_at "")
  if(VORNQX_DECORATED_EXPORTS)
    set(kill_at -k)
  endif()
  foreach(list IN LISTS import_lists)
    get_filename_component(dll ${list} NAME_WE)
    configure_file(${list} ${folder}/${dll}.def COPYONLY)
    if(NOT VORNQX_DECORATED_EXPORTS)
      file(READ ${list} exports)
      string(REGEX REPLACE "@[0-9]+" "" exports "${exports}")
      file(WRITE ${folder}/${dll}.def "${exports}")
    endif()
    string(REPLACE NAME ${dll} library ${format})
    execute_process(COMMAND ${dlltool} -m ${VORNQX_DLLTOOL_MACHINE} ${kill_at}
      -d ${folder}/${dll}.def -l ${folder}/${library} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()
