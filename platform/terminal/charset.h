// The bytes the terminal gets for each code page 437 code: UTF-8, or the
// character set of a locale that is not UTF-8.
#pragma once

#include "platform/terminal/renderer.h"

// From LC_ALL, LC_CTYPE or LANG (the first that is set): UTF-8 when the
// locale's name says so, and also when no locale is named at all (the
// terminal's own default today); otherwise each code converted to the
// locale's character set, with ASCII look-alikes for what it lacks (box
// lines as + - |, shades and blocks as #, arrows as < > ^ v, letters
// without their accents where the system can say so, else ?).
RenderGlyphs charset_glyphs();

// The same for a named character set (iconv's names; "ASCII" for the C and
// POSIX locales).
RenderGlyphs charset_glyphs_for(const char* codeset);
