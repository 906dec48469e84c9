// The terminal's answer to a cursor position request (CSI 6 n): CSI row ; col R.
#pragma once

#include <optional>
#include <string>

constexpr char kCursorPositionRequest[] = "\x1b[6n";

struct CursorReport {
    int row, col;  // 0-based
};

// Takes the first cursor position report out of bytes (what else arrived,
// such as typed keys, stays there in order); nullopt when none is complete.
std::optional<CursorReport> cursor_report_take(std::string& bytes);
