// Usage pages and the colour chart, shared by all seven programs.
//
// Each program supplies only its page bodies; the frame (clearing, title
// box, subtitle, closing prompt, keys, end of the program) and the chart
// variants are held here as data, one entry per program.
#pragma once

#include <cstdint>

enum class Program { kVelk, kTorquine, kSkeldon, kMurlo, kFenk, kGarnovel, kPellivan };

// Writes the body lines of usage page `page` (0-based) to the console.
using UsageBody = void (*)(int page);

// Shows the program's usage pages and ends the program with status 0.
// `attribute` is the colour the program keeps for its pages where it has
// one (VELK and MURLO: read at start; FENK: its clearing attribute); the
// other programs ignore it and use their own rule.
[[noreturn]] void show_usage_pages(Program program, uint8_t attribute, UsageBody body);

// Shows the program's colour chart variant and ends with status 0.
// `attribute` is VELK's saved colour; the others clear to 0x07.
[[noreturn]] void show_color_chart(Program program, uint8_t attribute);
