#!/bin/sh
# An installed batkit.sh finds its programs from every shell, dash included
# (which cannot tell where a sourced file lives), with the programs off the PATH.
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
for shell in sh dash bash zsh; do
    command -v "$shell" >/dev/null || continue
    out=$(cd / && env -u BATKIT_BIN PATH=/usr/bin:/bin BATKIT_MACHINE=virtual BATKIT_KEYS='bob<Enter>' \
        "$shell" -c ". '$prefix/share/batkit/batkit.sh'; velk /npt Name; echo \"\$? \$INPUT\"")
    if [ "$out" != "1 BOB" ]; then
        echo "$shell: expected '1 BOB', got '$out'" >&2
        exit 1
    fi
done
echo "installed batkit.sh works in every shell"
