// batkit's own texts: its version and the help of each command.
#pragma once

namespace kit {

inline constexpr const char* kVersion = BATKIT_VERSION;  // the whole kit's version, from the build

inline constexpr const char* kHelpText =
    "Usage: batkit COMMAND [ARGUMENTS]\n"
    "       batkit --help | --version | help COMMAND\n"
    "\n"
    "The kit's tools beside its seven programs (velk, torquine, skeldon, murlo, fenk,\n"
    "garnovel, pellivan).\n"
    "\n"
    "Commands:\n"
    "  png    a PNG picture of a screen as a VGA card shows it, from a screen file\n"
    "         or a run report\n"
    "\n"
    "Every program records what it sends to the terminal as an asciicast v2 file when\n"
    "BATKIT_RECORD=FILE.cast is set. See man batkit.\n";

inline constexpr const char* kPngHelpText =
    "Usage: batkit png [--snap N] [--scale N] [--font FILE] INPUT [OUTPUT]\n"
    "\n"
    "Draws the screen held in INPUT as a VGA card shows it: 720 x 400 pixels, the\n"
    "VGA font and palette, mode 7 in grey, blinking text in its visible phase or\n"
    "bright backgrounds as the screen's blink mode says, and the cursor where it is\n"
    "visible, in its shape.\n"
    "\n"
    "INPUT   a screen file (BATKIT_SCREEN) or a run report (BATKIT_REPORT);\n"
    "        - reads standard input\n"
    "OUTPUT  the PNG file to write; - or none writes standard output (not a terminal)\n"
    "\n"
    "  --snap N    the Nth snap of the report's key script (1 is the first)\n"
    "              instead of its final screen\n"
    "  --scale N   each pixel as N x N pixels (1 to 8)\n"
    "  --font FILE an 8 x 16 PSF font with a Unicode table instead of\n"
    "              /usr/share/consolefonts/default8x16.psf.gz\n";

}  // namespace kit
