#!/usr/bin/env bash
# check_deb.sh PACKAGE.deb: installs the Debian package with dpkg (as root),
# uses what it installed as a user would, and removes it again, also when a
# check fails.
set -euo pipefail
deb=$(realpath "$1")
root=$(realpath "$(dirname "$0")/../..")
name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
if dpkg -s "$name" >/dev/null 2>&1; then
  echo "check_deb.sh: a package $name is installed already; it is left as it is" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'dpkg -r "$name" >/dev/null; rm -rf "$scratch"' EXIT
dpkg -i "$deb"

echo "-- the programs"
[ "$(/usr/bin/gradecheck --version)" = "gradecheck $version" ]
cp "$root"/examples/lijst1.dat "$root"/examples/lijst2.dat "$scratch"
(cd "$scratch" && /usr/bin/selftest >/dev/null && grep -q 'The calculated average' test.log)

echo "-- the manual pages"
[ "$(man -w gradecheck)" = /usr/share/man/man1/gradecheck.1 ]
[ "$(man -w selftest)" = /usr/share/man/man1/selftest.1 ]
MANWIDTH=80 man gradecheck 2>&1 | grep -q -- '--in-place'

echo "-- the manuals, whose links hold where they are installed"
python3 "$root/tests/docs/check_links.py" --root /usr/share/doc/"$name"

echo "-- the completion, as bash-completion loads it on demand"
replies=$(bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion gradecheck
  COMP_WORDS=(gradecheck --color=n); COMP_CWORD=1
  _gradecheck gradecheck --color=n gradecheck
  printf "%s\n" "${COMPREPLY[@]}"')
[ "$replies" = --color=never ]

echo "-- the library, through pkg-config"
[ "$(pkg-config --modversion grades)" = "$version" ]

dpkg -r "$name"
trap 'rm -rf "$scratch"' EXIT
[ ! -e /usr/bin/gradecheck ] && [ ! -e /usr/share/man/man1/gradecheck.1 ]
echo "check_deb.sh: $name $version installed, used and removed"
