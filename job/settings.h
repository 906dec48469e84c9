// What sets skeldon apart where it shares code with the others, held as
// data: its usage pages, its colour chart
// and its --help and --version.
#pragma once

#include "common/help.h"
#include "common/host_options.h"

namespace skeldon {

extern const UsageSettings kUsageSettings;
extern const ChartSettings kChartSettings;
extern const HostOptions kHostOptions;

}  // namespace skeldon
