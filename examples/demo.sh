#!/usr/bin/env bash
# A tour of batkit: run it in an 80 x 25 (or larger) terminal.
# BATKIT_BIN names the folder with the programs (default: build/bin of this tree).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
export BATKIT_BIN=${BATKIT_BIN:-$here/build/bin}
. "$here/scripts/batkit.sh"

have() { [ -x "$BATKIT_BIN/$1" ]; }

# A message window in velk's own colours: white and bright text on a blue
# window (27, text colour 15) over " batkit " tiled on cyan (48). The four
# numbers must come first: a first argument that is no colour would be
# taken as the backdrop text, on a grey screen.
window() { velk +27 15 48 " batkit " "$@"; }

# Each effect gets a screen with something on it to clear (the colour
# chart), and its result stays a moment before the next window covers it.
effect() {
  fenk /c
  sleep 1
  fenk "+${1%%:*}" "${1#*:}"
  sleep 1.5
}

effects="47:/wd 79:/hz 95:/vt 63:/in 111:/out 112:/wl 30:/wr 31:/wu"

if have fenk; then
  fenk +31                                     # a blue screen, at once
fi

if have velk; then
  window "Welcome to batkit!" " " "This tour shows what your scripts can do." \
         "Every window says which key it waits for."
  velk /ask "Shall we look at the clearing effects? Press y or n."
  if [ $? -eq 1 ] && have fenk; then
    for step in $effects; do
      effect "$step"
      window "That was fenk ${step#*:}." "Press any key for the next one."
    done
  fi
  velk /npt "What is your name? Type it and press Enter."
  name=${INPUT:-stranger}
  window "Hello, $name!" " " "velk /npt handed your answer back in \$INPUT."
  velk /td "The time and date. Press any key."
  velk /dsk "Your drives. Press any key."
elif have fenk; then
  for step in $effects; do effect "$step"; done
fi

if have pellivan; then
  if have fenk; then fenk +30; fi
  pellivan /peri 28 "batkit: scripts that look good - press any key   "
  pellivan +78 /roll 25 "Press any key to finish the tour"
fi

if have fenk; then fenk +7 /wu; fi
