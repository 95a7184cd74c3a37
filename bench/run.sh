#!/usr/bin/env bash
# bench/run.sh: builds the bench preset, runs the module's benchmarks beside
# their stdio baselines, then compares whole runs of selftest with the plain
# stdio program on the same two 1000-record lists: instructions executed
# (callgrind), wall time over repeated runs (hyperfine) and peak resident set,
# and selftest's peak resident set on a 1 KB and on a 100 MB list.
# Needs valgrind and hyperfine. Prints ratios; judges nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
cd "$root"

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

selftest="$build/selftest/selftest"
baseline="$build/bench/baseline_selftest"
peak_rss="$build/bench/peak_rss"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== the module's operations against their stdio baselines"
"$build/bench/grades_bench" --benchmark_min_time=0.5 | grep -v "^\*\*\*WARNING"

# Two lists of 1000 records whose averages are 4.5 and 5.5; the second with tabs and CR LF.
make_lists() {
  awk 'BEGIN { for (i = 0; i < 1000; i++) { k = i % 10; printf "%d %.1f\n", 1000000 + 37 * i, k == 9 ? 4.5 : k + 0.5 } }' \
    >"$1/lijst1.dat"
  awk 'BEGIN { for (i = 0; i < 1000; i++) { k = i % 10; printf "%d\t%.1f\r\n", 2000000 + 41 * i, k == 9 ? 5.5 : k + 1.5 } }' \
    >"$1/lijst2.dat"
}

instructions() {
  (cd "$work/run" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null) |
    awk '/Collected :/ { print $NF }'
}

mean_seconds() {
  (cd "$work/run" && hyperfine --shell=none --warmup 50 --runs 1000 --style none \
    --export-csv "$work/time.csv" "$1" >/dev/null 2>&1)
  awk -F, 'NR == 2 { print $2 }' "$work/time.csv"
}

# The smallest peak of five runs, in KiB: the least noisy figure of what a run needs.
peak_kib() {
  local least=""
  for _ in 1 2 3 4 5; do
    (cd "$1" && "$peak_rss" "$work/rss" "$2" >/dev/null)
    local kib
    kib="$(cat "$work/rss")"
    if [ -z "$least" ] || [ "$kib" -lt "$least" ]; then least="$kib"; fi
  done
  echo "$least"
}

row() {  # name, ours, theirs, unit (ms for seconds given), target
  awk -v name="$1" -v ours="$2" -v theirs="$3" -v unit="$4" -v target="$5" 'BEGIN {
    format = unit == "ms" ? "%-28s %12.3f %12.3f %-4s %6.2f   %s\n" : "%-28s %12d %12d %-4s %6.2f   %s\n"
    scale = unit == "ms" ? 1000 : 1
    printf format, name, ours * scale, theirs * scale, unit, ours / theirs, target
  }'
}

mkdir "$work/run"
make_lists "$work/run"

echo
echo "== whole run on two 1000-record lists: selftest against the stdio baseline"
printf "%-28s %12s %12s %-4s %6s   %s\n" "" "selftest" "baseline" "" "ratio" "target"
row "instructions (callgrind)" "$(instructions "$selftest")" "$(instructions "$baseline")" "" "at most 0.2"
row "wall time (hyperfine mean)" "$(mean_seconds "$selftest")" "$(mean_seconds "$baseline")" "ms" "at most 0.8"
row "peak resident set" "$(peak_kib "$work/run" "$selftest")" "$(peak_kib "$work/run" "$baseline")" "KiB" "at most 1.1"

# A 1 KB list, and a 100 MB one: its 1000 records, each followed by 100 KiB of blanks.
mkdir "$work/small" "$work/large"
head -c 1000 "$work/run/lijst1.dat" | sed '$d' >"$work/small/lijst1.dat"
cp "$work/small/lijst1.dat" "$work/small/lijst2.dat"
head -c 102400 /dev/zero | tr '\0' ' ' >"$work/blanks"
while read -r record; do
  echo "$record"
  cat "$work/blanks"
done <"$work/run/lijst1.dat" >"$work/large/lijst1.dat"
cp "$work/large/lijst1.dat" "$work/large/lijst2.dat"

echo
echo "== selftest's peak resident set as the lists grow"
printf "%-28s %12s %12s %-4s %6s   %s\n" "" "100 MB list" "1 KB list" "" "ratio" "target"
row "peak resident set" "$(peak_kib "$work/large" "$selftest")" "$(peak_kib "$work/small" "$selftest")" "KiB" \
  "within 0.9 to 1.1"
