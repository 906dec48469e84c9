#!/usr/bin/env bash
# A tour of batkit: run it in an 80 x 25 (or larger) terminal.
# BATKIT_BIN names the folder with the programs (default: build/bin of this tree).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
export BATKIT_BIN=${BATKIT_BIN:-$here/build/bin}
. "$here/scripts/batkit.sh"

have() { [ -x "$BATKIT_BIN/$1" ]; }

if have fenk; then
  fenk +31                                     # a blue screen, at once
fi

if have velk; then
  velk " batkit " "Welcome to batkit!" " " "This tour shows what your scripts can do." \
       "Every screen waits for a key."
  velk /ask "Shall we look at the clearing effects?"
  if [ $? -eq 1 ] && have fenk; then
    for effect in /wd /hz /vt /in /out /wl /wr /wu; do
      fenk +$((16 * (RANDOM % 7 + 1) + 15)) "$effect"
      velk " batkit " "That was fenk $effect." "Press a key for the next one."
    done
  fi
  velk /npt "What is your name?"
  name=${INPUT:-stranger}
  velk " batkit " "Hello, $name!" " " "velk /npt handed your answer back in \$INPUT."
  velk /td
  velk /dsk
elif have fenk; then
  for effect in /wd /hz /vt /in /out /wl /wr /wu; do
    fenk +$((16 * (RANDOM % 7 + 1) + 15)) "$effect"
    sleep 0.5
  done
fi

if have pellivan; then
  fenk +30 2>/dev/null || true
  pellivan /peri 28 "batkit: scripts that look good   "
  pellivan +78 /roll 25 "Press any key to finish the tour"
fi

if have fenk; then fenk +7 /wu; fi
