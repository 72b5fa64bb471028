# Tests that run Windows programs under Wine, each in a prefix of its own
# whose drive letters a drives file lays out (scripts/wine-drives). All of
# them copy one base prefix of the build tree, made once per test run, of
# the arch's kind (VORNQX_WINE_PREFIX: win32, or win64 for WoW64).
# Prefixes live in build/<preset>/wine/; a test's copy is kept only when the
# test fails. Included once, at the top of the build.
include_guard(GLOBAL)

set(WINE_BASE_PREFIX ${PROJECT_BINARY_DIR}/wine/base)

add_test(NAME wine.base_prefix
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-prefix ${WINE_BASE_PREFIX}
    ${VORNQX_WINE_PREFIX})
set_tests_properties(wine.base_prefix PROPERTIES FIXTURES_SETUP wine)

# add_wine_test(NAME DRIVES-FILE COMMAND...): runs COMMAND beside the built
# programs and DLL of bin/, in the drives that DRIVES-FILE lays out.
function(add_wine_test name drives)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-drives ${WINE_BASE_PREFIX}
      ${PROJECT_BINARY_DIR}/wine/${name} ${drives} ${PROJECT_BINARY_DIR}/bin
      ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
