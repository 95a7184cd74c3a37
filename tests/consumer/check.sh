#!/usr/bin/env bash
# tests/consumer/check.sh BUILD_DIR: the module as other projects take it. Each
# consumer is built with its warnings as errors, and run:
# - BUILD_DIR installed into a scratch prefix: the consumer program, and a
#   shared library of the consumer's own with a program on it, through
#   find_package, then with plain compiler command lines from pkg-config;
# - the installed headers: each compiles alone and gives the version; compiled
#   as C++17, each gives one error, which names C++20; a program's macros
#   before them change nothing; a dropped outcome fails -Werror=unused-result;
# - the C++ snippets of docs/library.md: each compiles and prints what its
#   comments say;
# - the project added as a subdirectory, which installs nothing of its own,
#   and whose internal headers a consumer cannot include; its grades/ folder
#   added instead is refused with a message;
# - a parent project that installs and exports a library of its own on the
#   module, with GRADES_INSTALL, and a program on that installed package;
# - the project built with BUILD_SHARED_LIBS=ON and installed: its programs
#   print what BUILD_DIR's print, and the consumers above build and run on it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$1"
list="$root/examples/lijst1.dat"
warnings=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror)
compilers=()
for compiler in g++ clang++; do
  if command -v "$compiler" >/dev/null; then compilers+=("$compiler"); fi
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'check.sh: %s\n' "$1" >&2
  exit 1
}

# consume_package PREFIX NAME: the consumer's CMake project on the package installed in PREFIX.
consume_package() {
  cmake -S "$here" -B "$scratch/$2" -DCMAKE_PREFIX_PATH="$1" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$scratch/$2"
  "$scratch/$2/consumer" "$list"
  "$scratch/$2/library_user" "$list"
}

# consume_pkg_config PREFIX NAME: the same programs from plain command lines, with pkg-config's flags.
consume_pkg_config() {
  local pc_file out="$scratch/$2"
  pc_file="$(find "$1" -name grades.pc)"
  test -n "$pc_file"
  mkdir "$out"
  local flags
  # pkg-config finds the package where it was installed; its version is the project's.
  flags="$(PKG_CONFIG_PATH="$(dirname "$pc_file")" pkg-config --cflags --libs grades)"
  version="$(PKG_CONFIG_PATH="$(dirname "$pc_file")" pkg-config --modversion grades)"
  local libdir
  libdir="$(dirname "$(dirname "$pc_file")")"
  # shellcheck disable=SC2086 # the flags are words of their own
  c++ -std=c++20 "${warnings[@]}" "$here/main.cpp" -o "$out/consumer" $flags -Wl,-rpath,"$libdir"
  "$out/consumer" "$list" | grep -qF "grades package $version: works"
  # shellcheck disable=SC2086
  c++ -std=c++20 "${warnings[@]}" -shared -fPIC "$here/library.cpp" -o "$out/libconsumer_library.so" $flags \
    -Wl,-rpath,"$libdir"
  c++ -std=c++20 "${warnings[@]}" "$here/library_user.cpp" -o "$out/library_user" -L"$out" -lconsumer_library \
    -Wl,-rpath,"$out"
  "$out/library_user" "$list"
}

# check_headers PREFIX: each installed header, alone and with others' macros, as every compiler takes it.
check_headers() {
  local include="$1/include" compiler header messages
  test -n "$(find "$include/grades" -name '*.hpp')"
  for compiler in "${compilers[@]}"; do
    for header in "$include"/grades/*.hpp; do
      header="grades/$(basename "$header")"
      printf '#include <%s>\n#ifndef GRADES_VERSION\n#error "no version after %s"\n#endif\n' "$header" "$header" |
        "$compiler" -std=c++20 "${warnings[@]}" -fsyntax-only -x c++ -I"$include" -
      if messages="$(echo "#include <$header>" | "$compiler" -std=c++17 -fsyntax-only -x c++ -I"$include" - 2>&1)"; then
        fail "$compiler compiles $header as C++17"
      fi
      if [ "$(grep -c 'error:' <<<"$messages")" != 1 ] || ! grep -q 'error:.*C++20' <<<"$messages"; then
        printf 'check.sh: %s gives other errors than one naming C++20 for %s as C++17:\n%s\n' \
          "$compiler" "$header" "$messages" >&2
        exit 1
      fi
    done
    "$compiler" -std=c++2b "${warnings[@]}" -fsyntax-only -I"$include" "$here/macros_first.cpp"
    "$compiler" -std=c++20 "${warnings[@]}" "$here/macros_first.cpp" -o "$scratch/macros_first" -I"$include" \
      -L"$1/lib" -lgrades
    "$scratch/macros_first"
    if messages="$("$compiler" -std=c++20 -Werror=unused-result -fsyntax-only -I"$include" \
      "$here/dropped_outcome.cpp" 2>&1)"; then
      fail "$compiler lets a dropped outcome pass"
    fi
    grep -q 'ignoring return value' <<<"$messages" || fail "a dropped outcome fails otherwise: $messages"
  done
}

# Installed from BUILD_DIR: the programs, the module's public headers alone, under their own folder.
static="$scratch/static"
cmake --install "$build" --prefix "$static"
test -x "$static/bin/selftest"
test -x "$static/bin/gradecheck"
test -z "$(find "$static/include" -mindepth 1 ! -path '*/include/grades' ! -path '*/include/grades/*.hpp')"
consume_package "$static" package
consume_pkg_config "$static" pkg-config
check_headers "$static"
python3 "$here/check_snippets.py" "$root/docs/library.md" "$static" "${compilers[@]}"

# The project as a subdirectory: the module alone, installing nothing.
cmake -S "$here/subdirectory" -B "$scratch/subdirectory" -DGRADES_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/subdirectory"
"$scratch/subdirectory/consumer" "$list"
test ! -e "$scratch/subdirectory/grades/tests"
cmake --install "$scratch/subdirectory" --prefix "$scratch/nothing"
test ! -e "$scratch/nothing"
# The probe must fail, and for the one reason that the header is not found.
if probe="$(cmake --build "$scratch/subdirectory" --target internal_header_probe 2>&1)"; then
  fail "a consumer can include the module's internal headers"
fi
grep -qE 'list_scanner\.hpp.*(No such file|not found)' <<<"$probe" ||
  fail "the internal header probe failed for another reason: $probe"
# The module's own folder, added instead of the project's root, is refused with what to do.
if refused="$(cmake -S "$here/subdirectory" -B "$scratch/grades-folder" -DGRADES_SOURCE_DIR="$root/grades" 2>&1)"; then
  fail "the grades/ folder configures as a subdirectory"
fi
grep -q "takes the grades project's root folder" <<<"$refused" || fail "the grades/ folder is refused otherwise: $refused"

# A parent project that installs and exports its own library on the module, and a program on its package.
cmake -S "$here/parent" -B "$scratch/parent" -DGRADES_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/parent"
cmake --install "$scratch/parent" --prefix "$scratch/parent-prefix"
cmake -S "$here/parent/user" -B "$scratch/parent-user" -DCMAKE_PREFIX_PATH="$scratch/parent-prefix" \
  -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/parent-user"
"$scratch/parent-user/library_user" "$list"

# The project as a shared library: its installed programs print what BUILD_DIR's do, and consumers build on it.
shared="$scratch/shared"
cmake -S "$root" -B "$scratch/shared-build" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
  -DGRADES_WARNINGS_AS_ERRORS=ON
cmake --build "$scratch/shared-build" --parallel
cmake --install "$scratch/shared-build" --prefix "$shared"
test -n "$(find "$shared" -name 'libgrades.so.*')" || test -n "$(find "$shared" -name '*grades*.dll')"
mkdir "$scratch/runs"
for kind in static shared; do
  mkdir "$scratch/runs/$kind"
  cp "$root"/examples/lijst1.dat "$root"/examples/lijst2.dat "$scratch/runs/$kind"
  (cd "$scratch/runs/$kind" && "$scratch/$kind/bin/selftest" >stdout &&
    { "$scratch/$kind/bin/gradecheck" "$root/examples/export.csv" >gradecheck || true; })
done
diff -r "$scratch/runs/static" "$scratch/runs/shared"
consume_package "$shared" shared-package
consume_pkg_config "$shared" shared-pkg-config
