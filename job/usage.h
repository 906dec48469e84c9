// SKELDON's usage page, its colour chart and its answers to --help and
// --version.
#pragma once

#include "common/host_options.h"

namespace skeldon {

extern const HostOptions kHostOptions;

// The usage page on blanks in the top-left cell's attribute; ends the
// program with errorlevel 0 after a key.
[[noreturn]] void usage_show();

// The short colour chart; ends the program with errorlevel 0.
[[noreturn]] void usage_chart_show();

}  // namespace skeldon
