# The release's top folder: the package of the arch folder that takes the
# project, as VornQXConfigVersion.cmake found.
include("${CMAKE_CURRENT_LIST_DIR}/VornQXArchPackage.cmake")
_vornqx_arch_package(_vornqx_package _vornqx_refusals)
include("${_vornqx_package}/VornQXConfig.cmake")
unset(_vornqx_package)
unset(_vornqx_refusals)
