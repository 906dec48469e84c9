#!/bin/sh
# An installed batkit.sh finds its programs from every shell under set -eu,
# dash included (which cannot tell where a sourced file lives), and an
# installed batkit.fish from fish, with the programs off the PATH.
# Usage: installed_batkit_sh.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/batkit-prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# Installed programs carry no symbols or debug information, whatever the build.
if command -v readelf >/dev/null; then
    for program in "$prefix"/bin/*; do
        if readelf -S "$program" | grep -q '\.debug_info\|\.symtab'; then
            echo "$program is installed unstripped" >&2
            exit 1
        fi
    done
fi
for shell in sh dash bash zsh fish; do
    command -v "$shell" >/dev/null || { echo "$shell is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
    if [ "$shell" = fish ]; then
        script="source '$prefix/share/batkit/batkit.fish'; velk /npt Name; echo \$status \$INPUT"
    else
        script="set -eu; . '$prefix/share/batkit/batkit.sh'; st=0; velk /npt Name || st=\$?; echo \"\$st \$INPUT\""
    fi
    out=$(cd / && env -u BATKIT_BIN PATH=/usr/bin:/bin BATKIT_MACHINE=virtual BATKIT_KEYS='bob<Enter>' \
        "$shell" -c "$script")
    if [ "$out" != "1 BOB" ]; then
        echo "$shell: expected '1 BOB', got '$out'" >&2
        exit 1
    fi
done
echo "installed batkit.sh and batkit.fish work in every shell"
