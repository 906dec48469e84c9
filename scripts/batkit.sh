# batkit.sh: shell functions for the batkit programs.
#
# Source it from sh, dash, bash or zsh:   . /usr/local/share/batkit/batkit.sh
# (fish: batkit.fish beside it). Then `velk /npt "Name?"; printf '%s\n' "$INPUT"`
# works as in a batch file: each function runs its program with
# BATKIT_ENVFILE naming a file in a private temporary directory, takes over
# the variables the program set or removed (INPUT, COUNTER, INFO, DIR) by
# sourcing that file, removes the directory and returns the program's
# status. The program writes only `export NAME='value'` and `unset NAME`
# lines with single-quoted values, so nothing typed into it can run here.
#
# Safe under `set -eu`: sourcing never fails, and a function always reads
# the answer and removes its directory before it returns the program's
# status (which `set -e` then acts on, as for any command). Ctrl+C, SIGTERM
# or SIGHUP while the program runs remove the directory, put back the
# script's own traps and pass the signal on, so the script still stops the
# way it would without these functions.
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
    */*) _batkit_installed=$(cd "${_batkit_source%/*}/../../bin" 2>/dev/null && pwd) || _batkit_installed= ;;
esac
unset _batkit_source

# Runs program $1 with the rest as its arguments and the hand-off file set.
_batkit_exec() {
    _batkit_program=$1
    shift
    if [ -n "${BATKIT_BIN:-}" ]; then
        BATKIT_ENVFILE=$_batkit_dir/env "$BATKIT_BIN/$_batkit_program" "$@"
    elif [ -n "$_batkit_installed" ] && [ -x "$_batkit_installed/$_batkit_program" ]; then
        BATKIT_ENVFILE=$_batkit_dir/env "$_batkit_installed/$_batkit_program" "$@"
    else
        BATKIT_ENVFILE=$_batkit_dir/env command "$_batkit_program" "$@"
    fi
}

# Puts back the traps the script had before the program started.
_batkit_restore_traps() {
    trap - INT TERM HUP
    . "$_batkit_dir/traps"
}

# A signal $1 arrived while the program ran: clean up, then let it act.
_batkit_signalled() {
    _batkit_restore_traps
    rm -rf "$_batkit_dir"
    unset _batkit_dir _batkit_program _batkit_status
    kill -s "$1" "$(exec sh -c 'echo "$PPID"')"
}

_batkit_run() {
    _batkit_dir=$(mktemp -d "${TMPDIR:-/tmp}/batkit.XXXXXX") || return 125
    trap > "$_batkit_dir/traps"
    trap '_batkit_signalled INT' INT
    trap '_batkit_signalled TERM' TERM
    trap '_batkit_signalled HUP' HUP
    _batkit_status=0
    _batkit_exec "$@" || _batkit_status=$?
    _batkit_restore_traps
    set -- "$_batkit_status" "$_batkit_dir"
    unset _batkit_dir _batkit_program _batkit_status
    if [ -s "$2/env" ]; then
        . "$2/env"
    fi
    rm -rf "$2"
    return "$1"
}

velk() { _batkit_run velk "$@"; }
torquine() { _batkit_run torquine "$@"; }
skeldon() { _batkit_run skeldon "$@"; }
murlo() { _batkit_run murlo "$@"; }
fenk() { _batkit_run fenk "$@"; }
garnovel() { _batkit_run garnovel "$@"; }
pellivan() { _batkit_run pellivan "$@"; }
