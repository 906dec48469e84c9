// SKELDON's usage page and its colour chart (their settings are in
// settings.cpp).
#pragma once

namespace skeldon {

// The usage page on blanks in the top-left cell's attribute; ends the
// program with errorlevel 0 after a key.
[[noreturn]] void usage_show();

// The short colour chart; ends the program with errorlevel 0.
[[noreturn]] void usage_chart_show();

}  // namespace skeldon
