#!/usr/bin/env bash
# Makes the pictures of the README and man pages: docs/pictures/*.png, each
# a scripted run of a program on the virtual PC drawn by batkit png, and
# docs/pictures/demo.cast, the demo tour (examples/demo.sh) recorded with
# BATKIT_RECORD. Keys and clock are fixed, so every machine makes the same
# files. A program that is not built yet is skipped with a note.
#
#   scripts/pictures.sh [BIN]     BIN: the built programs (default build/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bin=$(cd "${1:-${BATKIT_BIN:-build/bin}}" && pwd)
out=$root/docs/pictures
[ -x "$bin/batkit" ] || { echo "pictures.sh: $bin/batkit is not built" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unset BATKIT_RECORD BATKIT_SNAP_AT BATKIT_KEYS BATKIT_SCREEN BATKIT_REPORT BATKIT_VIDEO BATKIT_LOCKS BATKIT_ENVFILE
export BATKIT_MACHINE=virtual BATKIT_CLOCK=2026-12-16T09:30:00
# The virtual PC's disks, so that the tour's disk page is the same everywhere.
export BATKIT_DRIVES='C=/' BATKIT_CWD=/ BATKIT_FREE=412237824 BATKIT_LABELS=C=SYSTEM

# screen_file LINE...: a screen file of these lines in grey on black, the
# cursor on the line after the last.
screen_file() {
  local line row=0
  for line in "$@"; do
    printf '%-80.80s' "$line" | sed 's/./&\x07/g' | tr -d '\n'
    row=$((row + 1))
  done
  while [ $row -lt 25 ]; do printf '%-80s' '' | sed 's/./&\x07/g' | tr -d '\n'; row=$((row + 1)); done
  printf "BKS\\x01\\x$(printf %02x $#)\\x00\\x06\\x07\\x03\\x01\\x00\\x00"
}

# What a screen looks like before the programs run: a shell session.
screen_file 'C:\> cd \batch' \
  'C:\BATCH> dir /w' \
  '' \
  ' Volume in drive C is SYSTEM' \
  ' Directory of C:\BATCH' \
  '' \
  '[.]          [..]         INSTALL.BAT  BACKUP.BAT   MENU.BAT     NIGHTLY.BAT' \
  'README.TXT   SETUP.INI    REPORT.TXT' \
  '        9 file(s)          14,336 bytes' \
  '                       412,237,824 bytes free' \
  '' \
  'C:\BATCH> install' >"$work/session"

# picture NAME SNAP PROGRAM ARGS...: runs PROGRAM on the session screen with
# $keys (and $snap_at) and draws snap SNAP of its report (0: the final screen,
# for which batkit png takes no --snap).
png_snap() { [ "$1" = 0 ] && echo "" || echo "--snap $1"; }
picture() {
  local name=$1 snap=$2 program=$3
  shift 3
  if [ ! -x "$bin/$program" ]; then
    echo "pictures.sh: skipping $name.png: $program is not built yet"
    return 0
  fi
  cp "$work/session" "$work/screen"
  rm -f "$work/report.json"
  BATKIT_KEYS=${keys:-} BATKIT_SNAP_AT=${snap_at:-} BATKIT_SCREEN="$work/screen" BATKIT_REPORT="$work/report.json" \
    "$bin/$program" "$@" >/dev/null 2>"$work/stderr" || true
  # shellcheck disable=SC2046
  if ! "$bin/batkit" png $(png_snap "$snap") "$work/report.json" "$out/$name.png" 2>>"$work/stderr"; then
    echo "pictures.sh: $name.png failed:" >&2
    cat "$work/stderr" >&2
    return 1
  fi
  echo "docs/pictures/$name.png"
}

keys='<wait 1s><snap>x' picture velk-message 1 velk " Install " "The new drivers are ready." " " \
  "Setup copies them to C:\\DRIVERS and" "updates CONFIG.SYS." " " "Press a key to go on."
keys='<wait 3500ms><snap>y' picture velk-timed-question 1 velk /sask "Restart the computer now?"
keys='<wait 1s><Down><Down><wait 500ms><snap><Enter>' picture torquine-menu 1 torquine 176 " Main menu " \
  "Edit the report" "Back up the documents" "Check the disks" "Print the report" "Leave to DOS"
keys='' picture skeldon-box 0 skeldon /sbox +31 D 7 18 17 62
keys='<wait 1s><snap><Esc>' picture murlo-pager 1 murlo "$root/examples/demo.sh"
keys='<wait 1500ms><snap>x' picture pellivan-scroll 1 pellivan +30 /peri 25 "batkit: scripts that look good * "

# An effect half-way: the snap time is half of a whole run's emulated time.
if [ -x "$bin/fenk" ]; then
  cp "$work/session" "$work/screen"
  BATKIT_SCREEN="$work/screen" BATKIT_REPORT="$work/report.json" "$bin/fenk" +31 /hz >/dev/null 2>&1 || true
  elapsed=$(sed -n 's/^ *"elapsed_us": *\([0-9]*\).*/\1/p' "$work/report.json")
  snap_at="$((elapsed / 2000))ms" picture fenk-effect 1 fenk +31 /hz
else
  echo "pictures.sh: skipping fenk-effect.png: fenk is not built yet"
fi

# The demo tour, recorded: each program gets the keys a visitor would press.
mkdir -p "$work/bin"
for program in velk torquine skeldon murlo fenk garnovel pellivan; do
  [ -x "$bin/$program" ] || continue
  cat >"$work/bin/$program" <<WRAPPER
#!/bin/sh
case "\$*" in
  */npt*) keys='<wait 1500ms>Ada<wait 1s><Enter>' ;;
  */ask*) keys='<wait 2s>y' ;;
  *) keys='<wait 2500ms><Enter>' ;;
esac
BATKIT_KEYS=\$keys exec "$bin/$program" "\$@"
WRAPPER
  chmod +x "$work/bin/$program"
done
cp "$work/session" "$work/screen"
rm -f "$out/demo.cast"
BATKIT_BIN="$work/bin" BATKIT_SCREEN="$work/screen" BATKIT_RECORD="$out/demo.cast" \
  bash examples/demo.sh >/dev/null 2>"$work/stderr" </dev/null || { cat "$work/stderr" >&2; exit 1; }
echo "docs/pictures/demo.cast"
