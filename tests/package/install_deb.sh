#!/bin/sh
# The Debian package made by `cpack -G DEB` installs on a clean root with
# dpkg, holds what a user expects where a user expects it, declares the
# libraries it links, and its programs run from there.
# Usage: install_deb.sh BUILD_DIR    (exit 77: skipped, no dpkg or not root)
set -eu
build=$1
command -v dpkg >/dev/null && command -v cpack >/dev/null || { echo "no dpkg or cpack: skipped"; exit 77; }
as_root=
if [ "$(id -u)" != 0 ]; then
    command -v fakeroot >/dev/null || { echo "not root and no fakeroot: skipped"; exit 77; }
    as_root=fakeroot
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/batkit-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
set -- "$work"/out/batkit_*.deb
[ -f "$1" ] || fail "no batkit_*.deb made"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
# The C library from dpkg-shlibdeps. Keys are decoded by the programs
# themselves: no key library is needed.
case $depends in
    *libc6*) ;;
    *) fail "Depends does not name libc6: '$depends'" ;;
esac

# A root with an empty package database: nothing of the host's is known there.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
$as_root dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" \
    >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }

for program in velk torquine skeldon murlo fenk garnovel pellivan; do
    [ "$(readlink "$root/usr/bin/$program")" = batkit-programs ] ||
        fail "/usr/bin/$program is not a link to batkit-programs"
done
for program in batkit-programs batkit; do
    file=$root/usr/bin/$program
    [ -x "$file" ] || fail "missing /usr/bin/$program"
    size=$(wc -c <"$file")
    [ "$size" -le 1048576 ] || fail "/usr/bin/$program is $size bytes, over 1 MB"
    if command -v readelf >/dev/null && readelf -S "$file" | grep -q '\.debug_info'; then
        fail "/usr/bin/$program is not stripped"
    fi
done
for file in usr/share/man/man1/velk.1 usr/share/man/man1/murlo.1 usr/share/man/man1/batkit-programs.1 \
    usr/share/batkit/batkit.sh \
    usr/share/doc/batkit/README.md usr/share/doc/batkit/automation.md; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
grep -q "^_batkit_installed='/usr/bin'$" "$root/usr/share/batkit/batkit.sh" ||
    fail "batkit.sh does not name /usr/bin as the programs' place"
dpkg --root="$root" -s batkit 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg does not list batkit as installed"

# One program from the package, on the virtual PC: it reads the key and answers.
out=$(BATKIT_MACHINE=virtual BATKIT_KEYS='y' "$root/usr/bin/velk" /ask "Continue?" && echo "status 0" || echo "status $?")
[ "$out" = "status 1" ] || fail "velk from the package answered '$out', expected status 1 for Y"
echo "the package installs on a clean root and its programs run"
