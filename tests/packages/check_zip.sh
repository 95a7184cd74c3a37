#!/usr/bin/env bash
# check_zip.sh PACKAGE.zip: checks that the Windows zip holds both programs and
# the manuals as text, and runs the programs under Wine.
set -euo pipefail
zip=$(realpath "$1")
root=$(realpath "$(dirname "$0")/../..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 -m zipfile -e "$zip" "$scratch"
top=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d)
for file in bin/selftest.exe bin/gradecheck.exe share/doc/grades/README.txt share/doc/grades/docs/gradecheck.txt \
            share/doc/grades/docs/list-files.txt; do
  [ -f "$top/$file" ] || { echo "check_zip.sh: no $file in $zip" >&2; exit 1; }
done

version=$(sed -n 's/^project(grades VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$("$root/cmake/wine-run.sh" "$top/bin/gradecheck.exe" --version | tr -d '\r')" = "gradecheck $version" ]
cp "$root"/examples/lijst1.dat "$root"/examples/lijst2.dat "$scratch"
(cd "$scratch" && "$root/cmake/wine-run.sh" "$top/bin/selftest.exe" >/dev/null && grep -q 'The calculated average' test.log)
echo "check_zip.sh: $(basename "$zip") holds the programs and manuals, and its programs run under Wine"
