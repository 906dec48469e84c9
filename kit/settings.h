// batkit's own texts: its version and the help of each command.
#pragma once

namespace kit {

// The build must define BATKIT_VERSION as a string literal; without it nothing that includes this
// header compiles. run() puts "batkit " in front and a line end after it.
inline constexpr const char* kVersion = BATKIT_VERSION;  // the whole kit's version, from the build

// Neighbouring literals join into one string, so each line needs its own line end. The count
// "seven" is written out beside the names and has to change with them.
inline constexpr const char* kHelpText =
    "Usage: batkit COMMAND [ARGUMENTS]\n"
    "       batkit --help | --version | help COMMAND\n"
    "\n"
    "The kit's tools beside its seven programs (velk, torquine, skeldon, murlo, fenk,\n"
    "garnovel, pellivan).\n"
    "\n"
    "Commands:\n"
    "  png    a PNG picture of a screen as a VGA card shows it, from a screen file,\n"
    "         a run report or a running host\n"
    "  run    runs a script on an 80 x 25 PC console of its own, shown on this terminal\n"
    "  shell  an interactive shell on such a console\n"
    "\n"
    "Every program records what it sends to the terminal as an asciicast v2 file when\n"
    "BATKIT_RECORD=FILE.cast is set. See man batkit.\n";

// Some values here repeat constants kept elsewhere and do not follow them: 720 x 400 is
// kImageWidth x kImageHeight, and the font path is kDefaultFontPath. Snaps count from 1 because 0
// stands for the final screen in screen_source_read. Scale 8 gives 5760 x 3200 pixels.
inline constexpr const char* kPngHelpText =
    "Usage: batkit png [--snap N] [--scale N] [--font FILE] INPUT [OUTPUT]\n"
    "\n"
    "Draws the screen held in INPUT as a VGA card shows it: 720 x 400 pixels, the\n"
    "VGA font and palette, mode 7 in grey, blinking text in its visible phase or\n"
    "bright backgrounds as the screen's blink mode says, and the cursor where it is\n"
    "visible, in its shape.\n"
    "\n"
    "INPUT   a screen file (BATKIT_SCREEN), a run report (BATKIT_REPORT) or the\n"
    "        socket of a running batkit run or shell (BATKIT_HOST inside it);\n"
    "        - reads standard input\n"
    "OUTPUT  the PNG file to write; - or none writes standard output (not a terminal)\n"
    "\n"
    "  --snap N    the Nth snap of the report's key script (1 is the first)\n"
    "              instead of its final screen\n"
    "  --scale N   each pixel as N x N pixels (1 to 8)\n"
    "  --font FILE an 8 x 16 PSF font with a Unicode table instead of\n"
    "              /usr/share/consolefonts/default8x16.psf.gz\n";

// One text serves both run and shell. As an example of 128 + N, a script ended by SIGTERM (15)
// gives 143. Status 2 is also what run() exits with after a usage error.
inline constexpr const char* kHostHelpText =
    "Usage: batkit run [--record FILE.cast] [--png FILE] SCRIPT [ARGUMENTS]\n"
    "       batkit shell [--record FILE.cast] [--png FILE] [SHELL]\n"
    "\n"
    "Runs SCRIPT (a file in the current directory, a path, or a command in PATH),\n"
    "or SHELL ($SHELL, else /bin/sh), on a pseudo-terminal of 80 x 25 that the host\n"
    "keeps as PC video memory and shows on this terminal. The programs of the kit\n"
    "inside read the screen back from the host (BATKIT_HOST) on any terminal.\n"
    "\n"
    "  --record FILE.cast  an asciicast v2 recording of what this terminal is sent\n"
    "  --png FILE          a picture of the final screen, as batkit png draws it\n"
    "\n"
    "Exit status: the script's; 128 + N when signal N ended it; 126 when it cannot\n"
    "be run, 127 when it is not found; 2 for a wrong command line.\n";

}  // namespace kit
