#!/usr/bin/env bash
# The shell functions of batkit.sh (bash, dash, zsh) and batkit.fish (fish)
# in scripts that run under `set -eu`: a program's status never ends the
# script before the answer is read, the private directory is gone on every
# path (a normal end, a killed program, Ctrl+C and SIGTERM sent to the
# script's process group as a terminal would), and the variable the
# hand-off adds is not part of the environment the programs answer about.
# Usage: batkit_functions.sh SOURCE_DIR BIN_DIR
set -u
set -m  # each script in a process group of its own, SIGINT not ignored
source_dir=$1
bin=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/batkit-functions.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}

# The script $2 in shell $1, sourcing the functions first (under set -eu).
script_for() {
    if [ "$1" = fish ]; then
        printf 'source %s/scripts/batkit.fish\n%s\n' "$source_dir" "$2"
    else
        printf 'set -eu\n. %s/scripts/batkit.sh\n%s\n' "$source_dir" "$2"
    fi
}

# Starts shell $1 on script $2 in the background (its own process group).
start() {
    rm -rf "$work/tmp" "$work/out"
    mkdir "$work/tmp"
    (cd "$work" && exec env -u BATKIT_ENVFILE TMPDIR="$work/tmp" BATKIT_BIN="$bin" BATKIT_MACHINE=terminal \
        "$1" -c "$(script_for "$1" "$2")" 2>"$work/err") &
    pid=$!
}

# Checks the private directories are all gone ($1: what ran).
no_leftovers() {
    left=$(ls -A "$work/tmp")
    [ -z "$left" ] || fail "$1: left $left"
}

# garnovel /pth exits 1 on success: the answer must still arrive under set -e;
# BATKIT_ENVFILE is neither found nor counted. The last, bare call ends the
# script with its status, as set -e does with any command, and cleans up.
answers_under_set_e() {
    local shell=$1 script
    if [ "$shell" = fish ]; then
        script='garnovel /pth; set a $status
garnovel /nenv batkit_envfile; set b $status
garnovel /npth BATKIT; set c $status
printf "%s|%s %s %s|%s\n" $DIR $a $b $c (env | string match -q "BATKIT_ENVFILE=*"; and echo leaked; or echo clean) > out
garnovel /pth'
    else
        script='a=0; garnovel /pth || a=$?
b=0; garnovel /nenv batkit_envfile || b=$?
c=0; garnovel /npth BATKIT || c=$?
case $(env) in *BATKIT_ENVFILE=*) e=leaked ;; *) e=clean ;; esac
printf "%s|%s %s %s|%s\n" "$DIR" $a $b $c $e > out
garnovel /pth
echo "set -e let the script go on" > out'
    fi
    start "$shell" "$script"
    wait "$pid"
    local status=$? dir
    dir=C:$(cd "$work" && pwd -P | tr / '\\')
    [ "$status" = 1 ] || fail "$shell answers: status $status, $(cat "$work/err")"
    [ "$(cat "$work/out" 2>/dev/null)" = "$dir|1 0 0|clean" ] ||
        fail "$shell answers: got '$(cat "$work/out" 2>/dev/null)', expected '$dir|1 0 0|clean'"
    no_leftovers "$shell answers"
}

# The free room of the environment does not depend on the hand-off path.
room_ignores_handoff_path() {
    local short long
    BATKIT_ENVFILE=$work/e BATKIT_MACHINE=virtual BATKIT_ENVSIZE=4096 "$bin/garnovel" /fenv
    short=$?
    BATKIT_ENVFILE=$work/$(printf '%0200d' 0) BATKIT_MACHINE=virtual BATKIT_ENVSIZE=4096 "$bin/garnovel" /fenv
    long=$?
    [ "$short" = "$long" ] || fail "/fenv: $short paragraphs free with a short hand-off path, $long with a long one"
    rm -f "$work/e" "$work/$(printf '%0200d' 0)"
}

# A program waiting for a line on a FIFO; $2 is done to it, then what the
# script leaves is checked: $3 is the status the shell ends with, $4 the
# line the script writes after the program (empty: the script stops there).
signal_path() {
    local shell=$1 action=$2 want_status=$3 want_out=$4 script status
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    if [ "$shell" = fish ]; then
        script='velk /npt Name < fifo; printf "%s\n" $status > out'
    else
        script='st=0; velk /npt Name < fifo || st=$?; printf "%s\n" $st > out'
    fi
    start "$shell" "$script"
    exec 3<>"$work/fifo"  # never blocks, even when no script reads it
    sleep 0.5
    case $action in
        INT | TERM) kill -s "$action" -- "-$pid" ;;
        KILL) kill -s KILL "$(pgrep -P "$pid")" ;;  # the program alone
    esac
    exec 3>&-
    wait "$pid" 2>/dev/null
    status=$?
    [ "$status" = "$want_status" ] || fail "$shell $action: shell status $status, expected $want_status"
    [ "$(cat "$work/out" 2>/dev/null)" = "$want_out" ] ||
        fail "$shell $action: script wrote '$(cat "$work/out" 2>/dev/null)', expected '$want_out'"
    no_leftovers "$shell $action"
}

for shell in bash dash zsh fish; do
    if ! command -v "$shell" >/dev/null; then
        fail "$shell is not installed (scripts/setup.sh installs it)"
        continue
    fi
    answers_under_set_e "$shell"
    signal_path "$shell" KILL 0 137
    if [ "$shell" = fish ]; then
        # fish goes on after an interrupted command, with its status.
        signal_path fish INT 0 130
        signal_path fish TERM 0 143
    else
        signal_path "$shell" INT 130 ""
        signal_path "$shell" TERM 143 ""
    fi
done
room_ignores_handoff_path

[ "$failures" = 0 ] || exit 1
echo "the shell functions hand answers back and clean up on every path"
