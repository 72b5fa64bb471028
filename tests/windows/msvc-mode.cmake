# MSVC mode (cmake/clang-cl-toolchain.cmake) has no C runtime here, so the
# tests' hosts are MinGW's: a MinGW build of the same source and arch in
# mingw/ (the windows-ARCH preset's toolchain) builds them, with its own
# VornQX.dll, and they are copied into bin/, beside the DLL of MSVC mode,
# which they then load. msvc_dll holds the two DLLs to each other.
include(ExternalProject)
set(hosts scenario_check dll_loader_test relay_probe)
if(VORNQX_CXX_RUNTIME)
  list(APPEND hosts live_media_test)
endif()
set(mingw ${PROJECT_BINARY_DIR}/mingw)
list(TRANSFORM hosts APPEND .exe OUTPUT_VARIABLE host_files)
list(TRANSFORM host_files PREPEND ${mingw}/bin/)
ExternalProject_Add(mingw_hosts
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${mingw}
  PREFIX ${PROJECT_BINARY_DIR}/mingw-hosts
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/arch/${VORNQX_ARCH}.cmake
    -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${mingw} --target VornQX ${hosts}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${host_files} ${PROJECT_BINARY_DIR}/bin
  BUILD_ALWAYS ON)

add_test(NAME msvc_dll COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/msvc_dll_test.sh
  $<TARGET_FILE:VornQX> ${mingw}/bin/VornQX.dll)

# The base prefix serves these tests alone (the release tests take the
# windows-ARCH presets'), so it goes once they are done: a win64 one is
# over a gigabyte. A failing test keeps its own copy.
add_test(NAME wine.base_prefix_removed
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WINE_BASE_PREFIX})
set_tests_properties(wine.base_prefix_removed PROPERTIES FIXTURES_CLEANUP wine
  LABELS wine)
