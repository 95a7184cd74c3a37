#!/usr/bin/env bash
# bench/run.sh: builds the bench preset, and selftest once more linked
# statically; runs the module's benchmarks beside their stdio baselines on every
# list shape; then, per shape, compares whole runs of selftest with the plain
# stdio program on the same two 1000-record lists by instructions executed
# (callgrind), and the read from memory with a loop on from_chars and
# fast_float, by time and instructions per record; and on the plain shape also
# wall time (hyperfine) and peak resident set, and how the resident set grows
# from a 1 KB to a 100 MB list. Needs valgrind, hyperfine and python3, and
# libfast-float-dev for the peer. Prints figures; judges nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
cmake --preset bench -B build/bench-static -DGRADES_STATIC_PROGRAMS=ON >/dev/null
cmake --build build/bench-static --target selftest -j 4 >/dev/null

build="$root/build/bench"
selftest="$build/selftest/selftest"
static_selftest="$root/build/bench-static/selftest/selftest"
baseline="$build/bench/baseline_selftest"
bench="$build/bench/grades_bench"
peak_rss="$build/bench/peak_rss"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== the module's operations against their stdio baselines, per list shape"
"$bench" --benchmark_min_time=0.3 --benchmark_out="$work/times.json" --benchmark_out_format=json |
  grep -v "^\*\*\*WARNING"

# Instructions of one run of PROGRAM [ARGUMENTS...] in the current directory.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected :/ { print $NF }'
}

mkdir "$work/shapes"
"$bench" --write-shapes "$work/shapes" >"$work/shapes.txt"

echo
echo "== whole run on two 1000-record lists, instructions (callgrind): selftest against the stdio baseline"
printf "%-16s %-52s %9s %9s %9s %7s %7s %9s\n" "shape" "" "selftest" "static" "baseline" "ratio" "static" "per read"
while IFS=$'\t' read -r shape description; do
  dir="$work/shapes/$shape"
  ours="$(cd "$dir" && instructions "$selftest")"
  static="$(cd "$dir" && instructions "$static_selftest")"
  theirs="$(cd "$dir" && instructions "$baseline")"
  # Reading the list eleven times instead of once: ten reads' worth.
  once="$(instructions "$bench" --read "$dir/lijst1.dat" 1)"
  eleven="$(instructions "$bench" --read "$dir/lijst1.dat" 11)"
  awk -v s="$shape" -v d="$description" -v o="$ours" -v st="$static" -v t="$theirs" -v a="$once" -v b="$eleven" \
    'BEGIN { printf "%-16s %-52s %9d %9d %9d %7.3f %7.3f %9.0f\n", s, d, o, st, t, o / t, st / t, (b - a) / 10000 }'
done <"$work/shapes.txt"
echo "(per read: instructions per record of read_grades; the targets are a ratio of at most 0.10)"

# Per record of a 1000-record list: the time of one read from memory (from
# the benchmarks above), and instructions of ten more reads (callgrind).
per_record_ns() {
  python3 -c 'import json, sys
times = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"] if b["time_unit"] == "ns"}
print(times.get(sys.argv[2], 0) / 1000)' "$work/times.json" "$1"
}
per_record_instructions() {  # mode file
  local once eleven
  once="$(instructions "$bench" "$1" "$2" 1)"
  eleven="$(instructions "$bench" "$1" "$2" 11)"
  awk -v a="$once" -v b="$eleven" 'BEGIN { print (b - a) / 10000 }'
}

echo
if "$bench" --fast-float /dev/null 1 2>/dev/null; then
  echo "== read from memory against the from_chars and fast_float loop, per record"
  printf "%-16s %9s %9s %7s %7s %10s %10s %7s\n" "shape" "ns" "peer ns" "ratio" "target" "instr" "peer" "ratio"
  while IFS=$'\t' read -r shape description; do
    file="$work/shapes/$shape/lijst1.dat"
    target=0.7
    if [ "$shape" = plain ]; then target=0.6; fi
    awk -v s="$shape" -v t="$target" -v a="$(per_record_ns "memory/$shape")" \
      -v b="$(per_record_ns "memory/$shape/fast_float")" -v c="$(per_record_instructions --read-bytes "$file")" \
      -v d="$(per_record_instructions --fast-float "$file")" \
      'BEGIN { printf "%-16s %9.1f %9.1f %7.2f %7.2f %10.0f %10.0f %7.2f\n", s, a, b, a / b, t, c, d, c / d }'
  done <"$work/shapes.txt"
  echo "(ratio: the module's against the peer's; the time target is at most 0.7, 0.6 on plain)"
else
  echo "grades_bench was built without fast_float (libfast-float-dev): no peer for the read from memory"
fi

lines_once="$(instructions "$bench" --report-lines 1000)"
lines_more="$(instructions "$bench" --report-lines 11000)"
awk -v a="$lines_once" -v b="$lines_more" \
  'BEGIN { printf "\nprint_grades: %.0f instructions per report line (target: under 100)\n", (b - a) / 10000 }'

mean_seconds() {
  (cd "$work/shapes/plain" && hyperfine --shell=none --warmup 50 --runs 1000 --style none \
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
    format = unit == "ms" ? "%-34s %12.3f %12.3f %-4s %6.2f   %s\n" : "%-34s %12d %12d %-4s %6.2f   %s\n"
    scale = unit == "ms" ? 1000 : 1
    printf format, name, ours * scale, theirs * scale, unit, ours / theirs, target
  }'
}

echo
echo "== whole run on the plain shape: selftest against the stdio baseline"
printf "%-34s %12s %12s %-4s %6s   %s\n" "" "selftest" "baseline" "" "ratio" "target"
base_time="$(mean_seconds "$baseline")"
row "wall time (hyperfine mean)" "$(mean_seconds "$selftest")" "$base_time" "ms" "at most 0.8"
row "wall time, linked statically" "$(mean_seconds "$static_selftest")" "$base_time" "ms" "at most 0.8"
row "peak resident set" "$(peak_kib "$work/shapes/plain" "$selftest")" "$(peak_kib "$work/shapes/plain" "$baseline")" \
  "KiB" "at most 1.1"

# A 1 KB list, and a 100 MB one: its 1000 records, each followed by 100 KiB of blanks.
mkdir "$work/small" "$work/large"
head -c 1000 "$work/shapes/plain/lijst1.dat" | sed '$d' >"$work/small/lijst1.dat"
cp "$work/small/lijst1.dat" "$work/small/lijst2.dat"
head -c 102400 /dev/zero | tr '\0' ' ' >"$work/blanks"
while read -r record; do
  echo "$record"
  cat "$work/blanks"
done <"$work/shapes/plain/lijst1.dat" >"$work/large/lijst1.dat"
cp "$work/large/lijst1.dat" "$work/large/lijst2.dat"

echo
echo "== selftest's peak resident set as the lists grow"
printf "%-34s %12s %12s %-4s %6s   %s\n" "" "100 MB list" "1 KB list" "" "ratio" "target"
row "peak resident set" "$(peak_kib "$work/large" "$selftest")" "$(peak_kib "$work/small" "$selftest")" "KiB" \
  "within 0.9 to 1.1"

echo
if readelf -d "$selftest" | grep -q 'NEEDED.*libstdc++'; then
  echo "selftest loads the C++ runtime library: its start-up costs more than it should"
else
  echo "selftest loads no C++ runtime library"
fi
