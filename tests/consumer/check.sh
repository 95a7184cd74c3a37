#!/usr/bin/env bash
# tests/consumer/check.sh BUILD_DIR: installs that build into a scratch prefix,
# builds the consumer program against the installed package and runs it; then
# builds it again with the project added as a subdirectory, and runs that.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix"
test -x "$scratch/prefix/bin/selftest"
test -x "$scratch/prefix/bin/gradecheck"
test ! -e "$scratch/prefix/include/grades/internal"
cmake -S "$here" -B "$scratch/package" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/package"
"$scratch/package/consumer"

cmake -S "$here/subdirectory" -B "$scratch/subdirectory" -DGRADES_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/subdirectory"
"$scratch/subdirectory/consumer"
test ! -e "$scratch/subdirectory/grades/tests"
