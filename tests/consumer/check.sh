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
# Only the public headers are installed, under their own folder.
test -z "$(find "$scratch/prefix/include" -mindepth 1 ! -path '*/include/grades' ! -path '*/include/grades/*.hpp')"
cmake -S "$here" -B "$scratch/package" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/package"
"$scratch/package/consumer"

cmake -S "$here/subdirectory" -B "$scratch/subdirectory" -DGRADES_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/subdirectory"
"$scratch/subdirectory/consumer"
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
