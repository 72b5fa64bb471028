# Read by the project after project(): the runtime each of its programs
# links. Where the toolchain's runtime is the MinGW GCC's (x86, x64), a
# target whose VORNQX_OWN_RUNTIME property is set links the project's own
# instead (own-runtime.cmake), as the release's files do: what Debian's
# MinGW-w64 and GCC packages give differs between Debian releases, and none
# of it may reach a file of the release. The toolchain gives its runtime as
# the standard include folders and libraries, which CMake puts on every
# compile and link; here each target gets one runtime or the other.
if(NOT VORNQX_CXX_RUNTIME)
  return()  # the own runtime is every program's
endif()
set(own "$<BOOL:$<TARGET_PROPERTY:VORNQX_OWN_RUNTIME>>")
set(gcc "$<NOT:${own}>")
foreach(lang C CXX)
  set(is_lang "$<COMPILE_LANGUAGE:${lang}>")
  include_directories(SYSTEM
    "$<$<AND:${own},${is_lang}>:${vornqx_own_include_${lang}}>"
    "$<$<AND:${gcc},${is_lang}>:${CMAKE_${lang}_STANDARD_INCLUDE_DIRECTORIES}>")
  add_compile_options("$<$<AND:${own},${is_lang}>:${vornqx_own_compile_${lang}}>")
  set(CMAKE_${lang}_STANDARD_INCLUDE_DIRECTORIES "")
  set(CMAKE_${lang}_STANDARD_LIBRARIES ${vornqx_lld})
endforeach()
add_link_options("$<${own}:${vornqx_own_link}>" "$<${gcc}:${vornqx_link}>")
