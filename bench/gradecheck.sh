#!/usr/bin/env bash
# bench/gradecheck.sh: gradecheck's check and --fix on 100 MB lists, a plain
# one and a spreadsheet's ';' export: wall time (hyperfine) and peak resident
# set of each, the fix's time against the check's, and instructions
# (callgrind) on 10 MB lists of the same shapes, the figures to compare
# before and after a change of the check's valid records' path. Builds the
# bench preset unless BUILD names a build folder that holds gradecheck.
# Needs valgrind, hyperfine and python3. Prints figures; judges nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

build="${BUILD:-}"
if [ -z "$build" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target gradecheck peak_rss >/dev/null
  build="$root/build/bench"
fi
gradecheck="$build/gradecheck/gradecheck"
peak_rss="$build/bench/peak_rss"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A list of MEGABYTES MB in SHAPE: plain ("1034512 6.5") or export (a header, "1034512;6,5").
write_list() {  # shape megabytes file
  python3 - "$@" <<'EOF'
import sys
shape, megabytes, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
size = megabytes * 1000 * 1000
with open(name, "w", newline="\n") as out:
    written = out.write("Studentnummer;Cijfer\n" if shape == "export" else "")
    i = 0
    while written < size:
        number, score = 1000000 + i % 9000000, f"{1 + i % 9}{'.' if shape == 'plain' else ','}{i % 10}"
        lines = "".join(f"{number + j}{' ' if shape == 'plain' else ';'}{score}\n" for j in range(1000))
        written += out.write(lines)
        i += 1000
EOF
}

instructions() {
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } | awk '/Collected :/ { print $NF }'
}

mean_seconds() {  # command...
  hyperfine --shell=none --warmup 1 --runs 5 --style none --ignore-failure --export-csv "$work/time.csv" "$*" \
    >/dev/null 2>&1
  awk -F, 'NR == 2 { print $2 }' "$work/time.csv"
}

peak_kib() {  # command...
  "$peak_rss" "$work/rss" "$@" >/dev/null 2>&1 || true
  cat "$work/rss"
}

echo "== gradecheck on 100 MB lists: the check, and --fix -o FILE (target: the fix at most twice the check's time)"
printf "%-8s %10s %10s %7s %12s %12s\n" "shape" "check s" "fix s" "ratio" "check KiB" "fix KiB"
for shape in plain export; do
  write_list "$shape" 100 "$work/$shape.txt"
  check="$(mean_seconds "$gradecheck" -q "$work/$shape.txt")"
  fix="$(mean_seconds "$gradecheck" -q --fix -o "$work/fixed.txt" "$work/$shape.txt")"
  check_kib="$(peak_kib "$gradecheck" -q "$work/$shape.txt")"
  fix_kib="$(peak_kib "$gradecheck" -q --fix -o "$work/fixed.txt" "$work/$shape.txt")"
  awk -v s="$shape" -v c="$check" -v f="$fix" -v ck="$check_kib" -v fk="$fix_kib" \
    'BEGIN { printf "%-8s %10.3f %10.3f %7.2f %12d %12d\n", s, c, f, f / c, ck, fk }'
  rm -f "$work/$shape.txt" "$work/fixed.txt"
done

echo
echo "== gradecheck on 10 MB lists, instructions (callgrind)"
printf "%-8s %14s %14s %7s\n" "shape" "check" "fix" "ratio"
for shape in plain export; do
  write_list "$shape" 10 "$work/$shape.txt"
  check="$(instructions "$gradecheck" -q "$work/$shape.txt")"
  fix="$(instructions "$gradecheck" -q --fix -o "$work/fixed.txt" "$work/$shape.txt")"
  awk -v s="$shape" -v c="$check" -v f="$fix" 'BEGIN { printf "%-8s %14.0f %14.0f %7.2f\n", s, c, f, f / c }'
  rm -f "$work/$shape.txt" "$work/fixed.txt"
done
