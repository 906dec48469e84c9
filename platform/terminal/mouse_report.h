// xterm mouse reporting for the mouse driver: the sequences that switch it
// on and off (button and any-motion tracking, SGR coordinates) and the
// decoding of SGR reports "ESC [ < b ; x ; y M" (press or motion) and
// "... m" (release).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

constexpr char kMouseReportingOn[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseReportingOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

struct MouseReport {
    uint16_t x, y;     // driver units: (column - 1) * 8, (row - 1) * 8, within 639 x 199
    uint16_t buttons;  // held after the report: bit 0 left, 1 right, 2 middle
};

// The driver's view after one report, given the buttons held before it;
// nullopt for bytes that are no SGR mouse report. Wheel turns move nothing
// and hold no button.
std::optional<MouseReport> mouse_report_decode(std::string_view bytes, uint16_t held);
