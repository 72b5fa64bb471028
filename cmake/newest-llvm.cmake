# vornqx_newest_llvm(VAR PURPOSE TOOL...): VAR is the bin folder of the
# newest LLVM of 19 or later on the PATH (clang-30 down to clang-19, then
# clang), where its real binary lives, with every TOOL beside it; or the
# configure stops, saying that PURPOSE needs it and which Debian packages
# give it. Older lld writes an export table with ordinal base 0 and an
# empty first slot, and leaves .debug_frame in a stripped DLL. Read by the
# clang toolchain and by ClangDll.cmake.
function(vornqx_newest_llvm var purpose)
  set(least 19)
  set(names "")
  foreach(version RANGE ${least} 30)
    list(PREPEND names clang-${version})
  endforeach()
  find_program(clang NAMES ${names} clang NO_CACHE)
  set(version 0)
  set(found none)
  set(missing "")
  if(clang)
    execute_process(COMMAND ${clang} --version OUTPUT_VARIABLE about)
    string(REGEX MATCH "clang version ([0-9]+)" _ "${about}")
    set(version ${CMAKE_MATCH_1})
    set(found "${clang}, version ${version}")
    file(REAL_PATH ${clang} clang)
    get_filename_component(bin ${clang} DIRECTORY)
    foreach(tool IN LISTS ARGN)
      if(NOT EXISTS ${bin}/${tool})
        list(APPEND missing ${tool})
      endif()
    endforeach()
  endif()
  if(version LESS least OR missing)
    set(packages clang-${least} lld-${least})
    if(ARGN MATCHES "llvm-")
      list(APPEND packages llvm-${least})
    endif()
    list(JOIN packages " " packages)
    if(missing)
      list(JOIN missing ", " missing)
      string(APPEND found ", without ${missing}")
    endif()
    message(FATAL_ERROR "${purpose} clang and lld of LLVM ${least} or later "
      "(found: ${found}); on Debian 12 and "
      "13: apt-get install ${packages}, as scripts/install-deps does")
  endif()
  set(${var} ${bin} PARENT_SCOPE)
endfunction()
