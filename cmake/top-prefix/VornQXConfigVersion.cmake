# The release's top folder: the answer of the arch folder whose package
# takes the project, or a refusal that names what each arch folder is.
include("${CMAKE_CURRENT_LIST_DIR}/VornQXArchPackage.cmake")
_vornqx_arch_package(_vornqx_package _vornqx_refusals)
if(_vornqx_package)
  include("${_vornqx_package}/VornQXConfigVersion.cmake")
else()
  list(JOIN _vornqx_refusals ", " PACKAGE_VERSION)
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
