# Tests that run Windows programs under Wine, each in a prefix of its own
# whose drive letters a drives file lays out (scripts/wine-drives). All of
# them copy one base prefix of the build tree, made once per test run, of
# the arch's kind (VORNQX_WINE_PREFIX: win32, or win64 for WoW64).
# Prefixes live in build/<preset>/wine/; a test's copy is kept only when the
# test fails. Every test that needs Wine, or the root it runs in, carries
# the label "wine", which scripts/test --quick leaves out. Included once, at the top of the build.
include_guard(GLOBAL)

set(WINE_BASE_PREFIX ${PROJECT_BINARY_DIR}/wine/base)

# An arch whose Wine lives in an emulated root (VORNQX_WINE_ROOT, a root of
# the user's cache) has it made first, once (scripts/arm64-root), and runs
# every command that uses Wine under WINE_RUNNER: the Wine scripts then run
# inside the root (scripts/wine-env). Elsewhere WINE_RUNNER is empty.
set(WINE_RUNNER "")
if(VORNQX_WINE_ROOT)
  add_test(NAME wine.root
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/arm64-root ${VORNQX_WINE_ROOT})
  set_tests_properties(wine.root PROPERTIES FIXTURES_SETUP wine_root
    LABELS wine)
  set(WINE_RUNNER ${CMAKE_COMMAND} -E env VORNQX_WINE_ROOT=${VORNQX_WINE_ROOT})
endif()

add_test(NAME wine.base_prefix
  COMMAND ${WINE_RUNNER} ${PROJECT_SOURCE_DIR}/scripts/wine-prefix
    ${WINE_BASE_PREFIX} ${VORNQX_WINE_PREFIX})
set_tests_properties(wine.base_prefix PROPERTIES FIXTURES_SETUP wine
  FIXTURES_REQUIRED wine_root LABELS wine)

# add_wine_test(NAME DRIVES-FILE COMMAND...): runs COMMAND beside the built
# programs and DLL of bin/, in the drives that DRIVES-FILE lays out.
function(add_wine_test name drives)
  add_test(NAME ${name}
    COMMAND ${WINE_RUNNER} ${PROJECT_SOURCE_DIR}/scripts/wine-drives
      ${WINE_BASE_PREFIX} ${PROJECT_BINARY_DIR}/wine/${name} ${drives}
      ${PROJECT_BINARY_DIR}/bin ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine LABELS wine)
endfunction()
