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
    # Each effect clears, in a new colour, the screen the last one left.
    set -- 47:/wd 79:/hz 95:/vt 63:/in 111:/out 112:/wl 30:/wr 31:/wu
    for step; do
      fenk "+${step%%:*}" "${step#*:}"
      velk " batkit " "That was fenk ${step#*:}." "Press a key for the next one."
    done
  fi
  velk /npt "What is your name?"
  name=${INPUT:-stranger}
  velk " batkit " "Hello, $name!" " " "velk /npt handed your answer back in \$INPUT."
  velk /td
  velk /dsk
elif have fenk; then
  for step in 47:/wd 79:/hz 95:/vt 63:/in 111:/out 112:/wl 30:/wr 31:/wu; do
    fenk "+${step%%:*}" "${step#*:}"
    sleep 0.5
  done
fi

if have pellivan; then
  fenk +30 2>/dev/null || true
  pellivan /peri 28 "batkit: scripts that look good   "
  pellivan +78 /roll 25 "Press any key to finish the tour"
fi

if have fenk; then fenk +7 /wu; fi
