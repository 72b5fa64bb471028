# The import libraries of the system DLLs that VornQX.dll links in MSVC mode
# (kernel32, shlwapi, and msvcrt for its own _snprintf), made from the export
# lists of clang-mingw/ into msvc-imports/ of the build tree: no library of
# an SDK, whose msvcrt.lib is another runtime's. lld-link writes the
# libraries it read into the PDB, so the links find them by paths relative to
# the folder they run in (the build tree's top with Ninja, a folder one
# below with Makefiles): vornqx_msvc_imports_link.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(in_try_compile)
  return()
endif()
get_filename_component(llvm_bin ${CMAKE_LINKER} DIRECTORY)
find_program(LLVM_DLLTOOL NAMES llvm-dlltool HINTS ${llvm_bin} REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/import-libraries.cmake)
set(imports ${PROJECT_BINARY_DIR}/msvc-imports)
file(MAKE_DIRECTORY ${imports})
vornqx_import_libraries(${LLVM_DLLTOOL} ${imports} NAME.lib)
set(vornqx_msvc_imports_link /LIBPATH:msvc-imports /LIBPATH:../msvc-imports)
