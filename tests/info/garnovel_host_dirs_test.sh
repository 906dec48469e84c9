#!/usr/bin/env bash
# garnovel on real directories of a POSIX host, on the terminal backend:
# a working directory deeper than PATH_MAX, one that was removed, and
# permissions as an unprivileged user has them (setpriv to nobody): a file
# of another user is read-only, a name in an execute-only directory is
# found, a directory that cannot be entered is no directory to /ddx.
# Usage: garnovel_host_dirs_test.sh BIN_DIR
set -u
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/garnovel-dirs.XXXXXX")
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

# expect WHAT WANT GOT
expect() {
    [ "$2" = "$3" ] || { echo "FAIL $1: expected $2, got $3" >&2; failures=$((failures + 1)); }
}

garnovel() { env -u BATKIT_ENVFILE BATKIT_MACHINE=terminal "$bin/garnovel" "$@" </dev/null 2>"$work/err"; }

# A working directory of more than 4096 bytes: DIR is its name, files in it are found.
deep=$work/deep
mkdir "$deep"
(
    cd "$deep" || exit 1
    name=$(printf 'd%.0s' $(seq 1 200))
    for _ in $(seq 1 25); do mkdir "$name" && cd "$name" || exit 1; done
    printf 'four' > F.TXT
    dir=$(garnovel /pth)
    want="C:$(pwd -P | tr / '\\')"
    expect "deep /pth" "$want" "$dir"
    garnovel /rtd; expect "deep /rtd" 0 $?
    expect "deep /fsiz" 4 "$(garnovel /fsiz F.TXT)"
    garnovel /dfx F.TXT; expect "deep /dfx" 1 $?
    exit "$failures"
) || failures=$((failures + $?))

# Names outside code page 437 are matched as the host spells them: never as
# "?" wildcards, never as another file; DIR spells the real name.
mkdir "$work/names" "$work/names/中文"
printf 'abc' > "$work/names/日本.txt"
printf 'zz' > "$work/names/ab.txt"
(
    cd "$work/names" || exit 1
    garnovel /dfx '中文.txt'; expect "/dfx of a missing Chinese name" 0 $?
    garnovel /dfx '日本.txt'; expect "/dfx of an existing Chinese name" 1 $?
    expect "/fsiz of a Chinese name" 3 "$(garnovel /fsiz '日本.txt')"
    expect "/fsiz of a missing Chinese name" "" "$(garnovel /fsiz '中文.txt')"
    garnovel /ddx '中文'; expect "/ddx of a Chinese directory" 1 $?
    garnovel /ddx '日本'; expect "/ddx of a look-alike" 0 $?
    garnovel /dfx '??.txt'; expect "/dfx with typed wildcards" 1 $?
    cd 中文 || exit 1
    expect "/pth in a Chinese directory" "C:$(pwd -P | tr / '\\')" "$(garnovel /pth)"
    exit "$failures"
) || failures=$((failures + $?))

# A removed working directory: a clear line and status 125, never C:\.
mkdir "$work/gone"
(
    cd "$work/gone" && rmdir "$work/gone" || exit 1
    out=$(garnovel /pth); status=$?
    expect "removed /pth status" 125 "$status"
    expect "removed /pth output" "" "$out"
    grep -q "working directory no longer exists" "$work/err" || { echo "FAIL removed: $(cat "$work/err")" >&2; exit 1; }
    garnovel /rtd; expect "removed /rtd" 125 $?
    exit "$failures"
) || failures=$((failures + $?))

# Permissions as nobody sees them (needs root to switch user).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -u BATKIT_ENVFILE BATKIT_MACHINE=terminal "$bin/garnovel" "$@" </dev/null 2>/dev/null; }
    chmod 755 "$work"
    mkdir -m 755 "$work/perm"
    printf 'root' > "$work/perm/ROOT.TXT"; chmod 644 "$work/perm/ROOT.TXT"
    mkdir -m 711 "$work/perm/xonly"; printf 'x' > "$work/perm/xonly/IN.TXT"; chmod 644 "$work/perm/xonly/IN.TXT"
    mkdir -m 700 "$work/perm/closed"
    cd "$work/perm" || exit 1
    as_nobody /tfr ROOT.TXT; expect "nobody /tfr on root's 644 file" 2 $?
    garnovel /tfr ROOT.TXT; expect "root /tfr on its own 644 file" 1 $?
    as_nobody /dfx xonly/IN.TXT; expect "nobody /dfx in an execute-only directory" 1 $?
    as_nobody /dfx 'xonly/*.TXT'; expect "nobody /dfx with a wildcard where nothing can be listed" 0 $?
    as_nobody /ddx closed; expect "nobody /ddx on a directory it cannot enter" 0 $?
    garnovel /ddx closed; expect "root /ddx on the same directory" 1 $?
    cd / || exit 1
else
    echo "permissions as another user: skipped (needs root and setpriv)"
fi

[ "$failures" = 0 ] || exit 1
echo "garnovel answers right in deep, removed and restricted directories"
