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

# A screen built from skeldon jobs, one call each, as a batch file would.
boxes() {
  fenk +23
  skeldon /sbox +31 D 3 10 11 40
  skeldon /sbox +47 S 5 44 13 70
  skeldon /line +30 H 16 10 61
  skeldon /sbox +79 SD 18 20 22 60
  skeldon /mvcur 24 0
  sleep 1.5
  # The note scrolls along the free top row, so the boxes stay in sight.
  if have pellivan; then
    pellivan +31 /row 0 L 0 "skeldon drew those boxes and the line, one screen job per call. Press any key.   "
  else
    window "skeldon drew those boxes and the line," "one screen job per call."
  fi
}

# garnovel answers one question per call: in the exit status, or in $INFO.
system() {
  garnovel /dos; dos=$?
  garnovel /drv; drive=$(echo ABCDEFGHIJKLMNOPQRSTUVWXYZ | cut -c"$?")
  garnovel /fsiz "$here/examples/demo.sh"
  window "garnovel asked the system:" " " "DOS version $((dos / 10)).$((dos % 10)), current drive $drive:," \
         "this tour's script is ${INFO:-?} bytes long."
}

if have torquine && have velk; then
  torquine 178 " Press Enter on one " "Boxes and lines (skeldon)" "The tour's script in the pager (murlo)" \
           "Questions to the system (garnovel)" "Go on to the finale"
  case $? in
    1) have skeldon && boxes ;;
    2) have murlo && murlo "$here/examples/demo.sh" ;;
    3) have garnovel && system ;;
  esac
fi

if have pellivan; then
  if have fenk; then fenk +30; fi
  pellivan /peri 28 "batkit: scripts that look good - press any key   "
  pellivan +78 /roll 25 "Press any key to finish the tour"
fi

if have fenk; then fenk +7 /wu; fi
