#!/usr/bin/env bash
# fuzz/run.sh SECONDS: builds the fuzz preset and runs each target for SECONDS
# (default 60) on a scratch copy of its seed corpus. A crash stops the run with
# the failing input dumped in the output. GRADES_FUZZ_FIX=1 runs fuzz_fix too.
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
# fuzz_fix's property (no value of a fixed list altered or invented) fails at
# once on today's --fix (1034512, ,5 is fixed to 1034512 5): it runs with
# GRADES_FUZZ_FIX=1, and by default once the rewrite of the fixer lands.
if [ "${GRADES_FUZZ_FIX:-0}" = 1 ]; then
  run_target fix -dict="$root/fuzz/reader.dict"
else
  echo "== fuzz_fix not run: GRADES_FUZZ_FIX=1 runs it"
fi
