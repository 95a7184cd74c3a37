#!/usr/bin/env bash
# tests/consumer/check.sh BUILD_DIR: installs that build into a scratch prefix,
# builds the consumer program against the installed package and runs it; builds
# it with a plain compiler command line from pkg-config, and runs that; then
# builds it again with the project added as a subdirectory, and runs that.
# Each build treats the consumer's warnings as errors.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$1"
list="$root/examples/lijst1.dat"
warnings=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix"
test -x "$scratch/prefix/bin/selftest"
test -x "$scratch/prefix/bin/gradecheck"
# Only the public headers are installed, under their own folder.
test -z "$(find "$scratch/prefix/include" -mindepth 1 ! -path '*/include/grades' ! -path '*/include/grades/*.hpp')"
cmake -S "$here" -B "$scratch/package" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/package"
"$scratch/package/consumer" "$list"

# pkg-config finds the package where it was installed; its version is the project's.
pc_file="$(find "$scratch/prefix" -name grades.pc)"
test -n "$pc_file"
export PKG_CONFIG_PATH="$(dirname "$pc_file")"
"$scratch/package/consumer" "$list" | grep -qF "grades package $(pkg-config --modversion grades): works"
mkdir "$scratch/plain"
# shellcheck disable=SC2046 # the flags are words of their own
c++ -std=c++20 "${warnings[@]}" "$here/main.cpp" -o "$scratch/plain/consumer" $(pkg-config --cflags --libs grades)
"$scratch/plain/consumer" "$list"
unset PKG_CONFIG_PATH

cmake -S "$here/subdirectory" -B "$scratch/subdirectory" -DGRADES_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/subdirectory"
"$scratch/subdirectory/consumer" "$list"
# The probe must fail, and for the one reason that the header is not found.
if probe="$(cmake --build "$scratch/subdirectory" --target internal_header_probe 2>&1)"; then
  echo "check.sh: a consumer can include the module's internal headers" >&2
  exit 1
fi
if ! grep -qE 'list_scanner\.hpp.*(No such file|not found)' <<<"$probe"; then
  printf 'check.sh: the internal header probe failed for another reason:\n%s\n' "$probe" >&2
  exit 1
fi
test ! -e "$scratch/subdirectory/grades/tests"
