# The release's top folder: the answer of the arch folder whose package
# takes the project, or a refusal that names what each arch folder is.
# CMake 3.17 or later, as VornQXArchPackage.cmake needs.
if(CMAKE_VERSION VERSION_LESS 3.17)
  set(PACKAGE_VERSION "unknown (the release's top package needs CMake 3.17 or later)")
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
else()
  include("${CMAKE_CURRENT_LIST_DIR}/VornQXArchPackage.cmake")
  _vornqx_arch_package(_vornqx_package _vornqx_refusals)
  if(_vornqx_package)
    include("${_vornqx_package}/VornQXConfigVersion.cmake")
  else()
    list(JOIN _vornqx_refusals ", " PACKAGE_VERSION)
    set(PACKAGE_VERSION_UNSUITABLE TRUE)
  endif()
  unset(_vornqx_package)
  unset(_vornqx_refusals)
endif()
