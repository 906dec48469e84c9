# batkit.sh: shell functions for the batkit programs.
#
# Source it from sh, dash, bash or zsh:   . /usr/local/share/batkit/batkit.sh
# Then `velk /npt "Name?"; echo "$INPUT"` works as in a batch file: each
# function runs its program with BATKIT_ENVFILE naming a private temporary
# file, takes over the variables the program set or removed (INPUT, COUNTER,
# INFO, DIR) by sourcing that file, removes it and returns the program's
# status. The program writes only `export NAME='value'` and `unset NAME`
# lines with single-quoted values, so nothing typed into it can run here.
#
# The programs are looked for in $BATKIT_BIN when it is set, then next to
# this file's install location (../../bin, where bash and zsh can tell it),
# then on the PATH.

_batkit_source=
if [ -n "${BASH_SOURCE:-}" ]; then
    _batkit_source=$BASH_SOURCE
elif [ -n "${ZSH_VERSION:-}" ]; then
    eval '_batkit_source=${(%):-%x}'
fi
_batkit_installed=
case $_batkit_source in
    */*) _batkit_installed=$(cd "${_batkit_source%/*}/../../bin" 2>/dev/null && pwd) ;;
esac
unset _batkit_source

_batkit_run() {
    _batkit_program=$1
    shift
    _batkit_file=$(mktemp "${TMPDIR:-/tmp}/batkit-env.XXXXXX") || return 125
    if [ -n "${BATKIT_BIN:-}" ]; then
        BATKIT_ENVFILE=$_batkit_file "$BATKIT_BIN/$_batkit_program" "$@"
    elif [ -n "$_batkit_installed" ] && [ -x "$_batkit_installed/$_batkit_program" ]; then
        BATKIT_ENVFILE=$_batkit_file "$_batkit_installed/$_batkit_program" "$@"
    else
        BATKIT_ENVFILE=$_batkit_file command "$_batkit_program" "$@"
    fi
    set -- "$?" "$_batkit_file"
    unset _batkit_program _batkit_file
    if [ -s "$2" ]; then
        . "$2"
    fi
    rm -f "$2"
    return "$1"
}

velk() { _batkit_run velk "$@"; }
torquine() { _batkit_run torquine "$@"; }
skeldon() { _batkit_run skeldon "$@"; }
murlo() { _batkit_run murlo "$@"; }
fenk() { _batkit_run fenk "$@"; }
garnovel() { _batkit_run garnovel "$@"; }
pellivan() { _batkit_run pellivan "$@"; }
