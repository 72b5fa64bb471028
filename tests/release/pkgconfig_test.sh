#!/usr/bin/env bash
# Builds list.c of the user's README (package/README.md) from copies of each
# arch folder of the unpacked release, by the commands that README gives,
# taken from it: the compiler line with `pkg-config --cflags --libs vornqx`,
# and Meson's cross build with dependency('vornqx') and, through the CMake
# package, with dependency('VornQX', method: 'cmake'). Each build must take
# the copy (lib/pkgconfig/vornqx.pc finds its folder from where it lies),
# and each host must import both functions from VornQX.dll and, run under
# its arch's Wine in the two.drives layout, print the letters the layout
# expects.
# An arch with no MinGW GCC on Debian is built with clang, as the README
# says; Debian has no MinGW runtime for it either, so the start-up and
# import libraries of its toolchain (clang_runtime/) are added to the
# README's commands.
# usage: pkgconfig_test.sh UNPACKED-RELEASE-DIR WORK-DIR
# The Wine base prefixes are the preset builds' (shared_release.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 2)) || usage
[[ -d $1 ]] || bad_argument "UNPACKED-RELEASE-DIR '$1' is not a folder"
release=$(realpath "$1") work=$(realpath -m "$2")
fresh_folder "$work"
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/release/preset_builds.sh
source "$here/preset_builds.sh"
# shellcheck source=tests/windows/pe_facts.sh
source "$top/tests/windows/pe_facts.sh"
# shellcheck source=tests/release/readme_snippets.sh
source "$here/readme_snippets.sh"
readme=$top/package/README.md
# shellcheck source=tests/release/host_layout.sh
source "$here/host_layout.sh"
version=$("$top/scripts/version")

readme_snippets "$readme" "$work/src"
src=$work/src
# The README's commands are written for x64/; for another folder, its name
# takes the place of x64 and its compiler that of x64's.
x64_cc=x86_64-w64-mingw32-gcc
# The CMake route, as the README words it: its dependency() in meson.build,
# and its option in place of -Dpkg_config_path.
cmake_dependency="dependency('VornQX', method: 'cmake')"
# shellcheck disable=SC2016  # for the shell that runs the README's commands
cmake_option='-Dcmake_prefix_path=$PWD/x64'
# shellcheck disable=SC2016
pkg_option='-Dpkg_config_path=$PWD/x64/lib/pkgconfig'
for said in "$cmake_dependency" "$cmake_option"; do
  grep -qF "\`$said\`" "$readme" || fail "the README says nothing of $said"
done
grep -qF -- "$pkg_option" "$src/meson-setup.sh" || fail "meson-setup.sh has no $pkg_option"
grep -qF "dependency('vornqx')" "$src/meson.build" || fail "meson.build has no dependency('vornqx')"
grep -qF "$x64_cc" "$src/pkg-config.sh" || fail "pkg-config.sh compiles with no $x64_cc"
finish  # the routes below follow from these

quoted() { printf "'%s', " "$@" | sed 's/, $//'; }  # quoted WORD...: a Meson list's items

for arch in "${arches[@]}"; do
  use_wine_of "$arch"
  build=$work/$arch
  mkdir -p "$build/bin"
  target=$(arch_fact "$arch" VORNQX_MINGW_TARGET)
  runtime=()
  if command -v "$target-gcc" >/dev/null; then
    cc=$target-gcc
  else
    cc="clang --target=$target -fuse-ld=lld"
    echo "== $arch: a stand-in for its MinGW runtime, from $top/cmake/arch/$arch.cmake"
    cmake -S "$here/clang_runtime" -B "$build/runtime" \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arch/$arch.cmake" >"$build/runtime.log" ||
      { cat "$build/runtime.log"; exit 1; }
    mapfile -t runtime_cflags <"$build/runtime/cflags.txt"
    mapfile -t runtime_libs <"$build/runtime/libs.txt"
    runtime=("${runtime_cflags[@]}" "${runtime_libs[@]}")
    # Meson's and its CMake's: the flags, the libraries, and none of the
    # Windows libraries Meson links by default, which the stand-in lacks.
    cat >"$build/runtime.ini" <<EOF
[built-in options]
c_args = [$(quoted "${runtime_cflags[@]}")]
c_link_args = [$(quoted "${runtime_libs[@]}")]
c_winlibs = []

[cmake]
CMAKE_C_FLAGS = '${runtime_cflags[*]}'
CMAKE_C_STANDARD_LIBRARIES = '${runtime_libs[*]}'
EOF
  fi
  [[ $cc == "$x64_cc" ]] || grep -qF "\`$cc\`" "$readme" ||
    fail "the README does not name $cc for $arch/"
  pe_machine=$(arch_fact "$arch" VORNQX_PE_MACHINE)

  # Each route in a folder of its own, with the README's files and a copy of
  # the arch folder.
  for route in line meson-pkgconfig meson-cmake; do
    dir=$build/$route
    mkdir -p "$dir"
    cp "$src/list.c" "$src"/*.ini "$dir/"
    cp -r "$release/$arch" "$dir/$arch"
    case $route in
      line)
        sed "s/x64/$arch/g; s|$x64_cc|$cc ${runtime[*]}|" "$src/pkg-config.sh" >"$dir/build.sh"
        exe=list.exe
        ;;
      meson-*)
        meson_build=$(<"$src/meson.build") setup=$(<"$src/meson-setup.sh")
        if [[ $route == meson-cmake ]]; then
          meson_build=${meson_build//"dependency('vornqx')"/"$cmake_dependency"}
          setup=${setup//"$pkg_option"/"$cmake_option"}
        fi
        if ((${#runtime[@]} > 0)); then
          # shellcheck disable=SC2001  # the line, whatever its words
          setup=$(sed "s|^meson setup .*|& --cross-file ../runtime.ini|" <<<"$setup")
        fi
        printf '%s\n' "$meson_build" >"$dir/meson.build"
        printf '%s\n' "${setup//x64/$arch}" >"$dir/build.sh"
        exe=build/list.exe
        ;;
    esac
    echo "== $arch: $route: $(tr '\n' ';' <"$dir/build.sh")"
    if ! (cd "$dir" && bash -e build.sh) >"$dir.log" 2>&1; then
      cat "$dir.log"
      fail "$arch: $route: the build fails"
      continue
    fi
    # Built from the copy, not from where the release lies.
    from=$dir/$route.flags
    case $route in
      line) (cd "$dir" && PKG_CONFIG_PATH=$dir/$arch/lib/pkgconfig pkg-config --cflags --libs vornqx) >"$from" ;;
      meson-*) grep '^ *LINK_ARGS = ' "$dir/build/build.ninja" >"$from" ;;
    esac
    if ! grep -qF "$dir/$arch/" "$from" || grep -qF "$release" "$from"; then
      fail "$arch: $route: the build takes VornQX from elsewhere than its copy: $(cat "$from")"
    fi
    read_pe "$dir/$exe"
    expect "$arch: $route: list.exe is ${pe_machine%% *}" "$pe_machine" "$(fact machine)"
    expect "$arch: $route: list.exe imports both functions from VornQX.dll" "FindNewQX GetQXList " \
      "$(imports_of VORNQX.DLL)"
    cp "$dir/$exe" "$build/bin/list-$route.exe"
  done

  pc_dir=$build/line/$arch/lib/pkgconfig
  expect "$arch: vornqx.pc gives the version" "$version" \
    "$(PKG_CONFIG_PATH=$pc_dir pkg-config --modversion vornqx)"
  bin=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=bindir vornqx)
  [[ $(realpath "$bin") == "$build/line/$arch/bin" ]] || fail "$arch: vornqx.pc's bindir is $bin"
  cp "$bin/VornQX.dll" "$build/bin/"

  echo "== $arch: running each host in $drives"
  cd "$build"  # an emulated root's Wine sees the project's folder alone
  # shellcheck disable=SC2016  # expanded by the inner shell
  "$top/scripts/wine-drives" "$(base_prefix "$arch")" "$build/run" "$drives" "$build/bin" bash -c \
    'for exe in *.exe; do { wine "$exe"; echo "exit $?"; } >"$0/${exe%.exe}.out" 2>&1; done' \
    "$build"
  for route in line meson-pkgconfig meson-cmake; do
    [[ -f $build/list-$route.out ]] || continue  # not built
    expect "the $arch host of $route prints the drives" \
      "$printed" "$(tr -d '\r' <"$build/list-$route.out")"
  done
done

finish && echo "== pkg-config test passed"
