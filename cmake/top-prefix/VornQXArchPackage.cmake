# The top of a VornQX release is a CMake prefix for all its arch folders,
# each a prefix of its own: a project gets the package of the folder named
# for the arch that its compiler targets (VornQXTargetArch.cmake, which every
# arch folder carries alike), whatever the folders and their order.
# _vornqx_arch_package(DIR-VAR REFUSALS-VAR) sets DIR-VAR to that package's
# folder, or to "" with REFUSALS-VAR saying what each arch folder answered.
# A function: the arch version files' variables stay in it.
# CMAKE_CURRENT_FUNCTION_LIST_DIR needs CMake 3.17, as each arch's package
# does (VornQXConfigVersion.cmake checks it).
function(_vornqx_arch_package dir_var refusals_var)
  get_filename_component(release "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../.." ABSOLUTE)
  file(GLOB tests "${release}/*/lib/cmake/VornQX/VornQXTargetArch.cmake")
  set(${dir_var} "" PARENT_SCOPE)
  if(NOT tests)
    set(${refusals_var} "no arch folder with a VornQX package in ${release}" PARENT_SCOPE)
    return()
  endif()
  list(GET tests 0 test)
  include("${test}")
  _vornqx_target_arch(arch)
  set(package "${release}/${arch}/lib/cmake/VornQX")
  if(arch AND EXISTS "${package}/VornQXConfigVersion.cmake")
    set(${dir_var} "${package}" PARENT_SCOPE)
    return()
  endif()
  if(arch STREQUAL "")
    set(refusals "the project enables neither C nor C++, so its arch is unknown: point CMAKE_PREFIX_PATH at one arch folder")
  else()
    set(refusals "")
    foreach(test IN LISTS tests)
      get_filename_component(package "${test}" DIRECTORY)
      set(PACKAGE_VERSION_UNSUITABLE FALSE)
      include("${package}/VornQXConfigVersion.cmake")
      get_filename_component(folder "${package}/../../.." ABSOLUTE)
      get_filename_component(folder "${folder}" NAME)
      list(APPEND refusals "${PACKAGE_VERSION} in ${folder}/")
    endforeach()
  endif()
  set(${refusals_var} "${refusals}" PARENT_SCOPE)
endfunction()
