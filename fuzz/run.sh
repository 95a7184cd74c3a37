#!/usr/bin/env bash
# fuzz/run.sh SECONDS: builds the fuzz preset and runs each target for SECONDS
# (default 60) on a scratch copy of its seed corpus. A crash stops the run with
# the failing input dumped in the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz

run_target() {
  local name="$1"
  shift
  local work
  work="$(mktemp -d)"
  mkdir "$work/corpus"
  echo "== fuzz_$name for ${seconds}s"
  if ! (cd "$work" && "$root/build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -print_final_stats=1 "$@" corpus "$root/fuzz/corpus/$name"); then
    for input in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [ -e "$input" ] || continue
      echo "== failing input $(basename "$input"):"
      od -A d -c "$input" | head -n 200
    done
    return 1
  fi
}

run_target reader -dict="$root/fuzz/reader.dict"
run_target format
run_target fix -dict="$root/fuzz/reader.dict"
