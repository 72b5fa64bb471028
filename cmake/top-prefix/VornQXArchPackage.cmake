# The top of a VornQX release is a CMake prefix for all its arch folders,
# each a prefix of its own: a project gets the package of the first arch
# folder whose version file accepts it (by bitness and processor).
# _vornqx_arch_package(DIR-VAR REFUSALS-VAR) sets DIR-VAR to that package's
# folder, or to "" with REFUSALS-VAR saying what each arch folder answered.
# A function: the arch version files' variables stay in it.
function(_vornqx_arch_package dir_var refusals_var)
  get_filename_component(release "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../.." ABSOLUTE)
  file(GLOB arch_dirs LIST_DIRECTORIES true "${release}/*")
  set(refusals "")
  foreach(arch_dir IN LISTS arch_dirs)
    set(package "${arch_dir}/lib/cmake/VornQX")
    if(NOT EXISTS "${package}/VornQXConfigVersion.cmake")
      continue()
    endif()
    set(PACKAGE_VERSION_UNSUITABLE FALSE)
    include("${package}/VornQXConfigVersion.cmake")
    if(NOT PACKAGE_VERSION_UNSUITABLE)
      set(${dir_var} "${package}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(arch "${arch_dir}" NAME)
    list(APPEND refusals "${PACKAGE_VERSION} in ${arch}/")
  endforeach()
  set(${dir_var} "" PARENT_SCOPE)
  set(${refusals_var} "${refusals}" PARENT_SCOPE)
endfunction()
