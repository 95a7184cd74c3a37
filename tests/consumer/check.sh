#!/usr/bin/env bash
# tests/consumer/check.sh BUILD_DIR: installs that build into a scratch prefix,
# builds the consumer program against the installed package and runs it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix"
test -x "$scratch/prefix/bin/selftest"
cmake -S "$here" -B "$scratch/build" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_BUILD_TYPE=Release
cmake --build "$scratch/build"
"$scratch/build/consumer"
