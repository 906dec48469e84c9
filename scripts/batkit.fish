# batkit.fish: the batkit shell functions for fish (batkit.sh's, same names).
#
# Source it:   source /usr/local/share/batkit/batkit.fish
# Then `velk /npt "Name?"; printf '%s\n' $INPUT` works as in a batch file:
# each function runs its program with BATKIT_ENVFILE naming a file in a
# private temporary directory, takes over the variables the program set or
# removed (INPUT, COUNTER, INFO, DIR) as global exported variables, removes
# the directory and returns the program's status. The file holds POSIX
# `export NAME='value'` and `unset NAME` lines; they are parsed here, never
# run, so nothing typed into a program can run in this shell.
#
# The programs are looked for in $BATKIT_BIN when it is set, then next to
# this file's install location (../../bin), then on the PATH.

set -g __batkit_installed (builtin realpath (path dirname (status filename))/../../bin 2>/dev/null)

# The program $argv[1] as a command to run.
function __batkit_program
    if set -q BATKIT_BIN; and test -n "$BATKIT_BIN"
        echo $BATKIT_BIN/$argv[1]
    else if test -n "$__batkit_installed"; and test -x $__batkit_installed/$argv[1]
        echo $__batkit_installed/$argv[1]
    else
        command -s $argv[1]; or echo $argv[1]
    end
end

# Takes over the variables of hand-off file $argv[1]. A value is the text
# between single quotes, each ' in it written '\'' ; it may span lines.
function __batkit_read_handoff
    set -l name
    set -l value
    for line in (string split \n -- (string collect < $argv[1]))
        if test -n "$name"
            set value "$value"\n"$line"
        else if set -l m (string match -r -g '^unset ([A-Za-z_][A-Za-z0-9_]*)$' -- $line)
            set -e -g $m[1]
            continue
        else if set -l m (string match -r -g "^export ([A-Za-z_][A-Za-z0-9_]*)='(.*)\$" -- $line)
            set name $m[1]
            set value $m[2]
        else
            continue
        end
        # Complete once the only quote left, past the '\'' pairs, ends it.
        set -l bare (string replace -a -- "'\\''" '' $value)
        if string match -q -r "^[^']*'\$" -- $bare
            set -gx $name (string replace -r -- "'\$" '' $value | string replace -a -- "'\\''" "'" | string collect)
            set name
            set value
        end
    end
end

function __batkit_run
    set -l dir (mktemp -d (set -q TMPDIR; and echo $TMPDIR; or echo /tmp)/batkit.XXXXXX); or return 125
    set -l program (__batkit_program $argv[1])
    # Ctrl+C, SIGTERM, SIGHUP: remove the directory, then the signal acts as usual.
    function __batkit_signalled --inherit-variable dir --on-signal INT --on-signal TERM --on-signal HUP
        rm -rf $dir
    end
    env BATKIT_ENVFILE=$dir/env $program $argv[2..-1]
    set -l result $status
    functions -e __batkit_signalled
    if test -s $dir/env
        __batkit_read_handoff $dir/env
    end
    rm -rf $dir
    return $result
end

function velk; __batkit_run velk $argv; end
function torquine; __batkit_run torquine $argv; end
function skeldon; __batkit_run skeldon $argv; end
function murlo; __batkit_run murlo $argv; end
function fenk; __batkit_run fenk $argv; end
function garnovel; __batkit_run garnovel $argv; end
function pellivan; __batkit_run pellivan $argv; end
