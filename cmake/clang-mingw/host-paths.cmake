# For clang-mingw-toolchain.cmake: every compile and link runs without the
# host's search paths in the environment. clang reads CPATH,
# C_INCLUDE_PATH, CPLUS_INCLUDE_PATH and COMPILER_PATH for any target, and
# LIBRARY_PATH where the target's processor is the host's (x64 on an x64
# machine), so a machine that sets them (CUDA's setup sets LIBRARY_PATH)
# would build other bytes, naming its folders in the PDB.
set(vornqx_without_host_paths ${CMAKE_COMMAND} -E env --unset=LIBRARY_PATH
  --unset=CPATH --unset=C_INCLUDE_PATH --unset=CPLUS_INCLUDE_PATH
  --unset=COMPILER_PATH)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${vornqx_without_host_paths})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${vornqx_without_host_paths})
endforeach()
