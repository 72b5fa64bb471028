# Tests that run Windows programs under Wine, each in a prefix of its own
# whose drive letters a drives file lays out (scripts/wine-drives). All of
# them copy one base prefix, made once per test run. Prefixes live in
# build/<preset>/wine/.
include_guard(GLOBAL)

add_test(NAME wine.base_prefix
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-prefix ${PROJECT_BINARY_DIR}/wine/base)
set_tests_properties(wine.base_prefix PROPERTIES FIXTURES_SETUP wine)

# add_wine_test(NAME DRIVES-FILE COMMAND...): runs COMMAND beside the built
# programs and DLL of bin/, in the drives that DRIVES-FILE lays out.
function(add_wine_test name drives)
  set(wine_dir ${PROJECT_BINARY_DIR}/wine)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-drives ${wine_dir}/base
      ${wine_dir}/${name} ${drives} ${PROJECT_BINARY_DIR}/bin ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
