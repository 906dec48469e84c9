// What sets velk apart where it shares code with the others, held as
// data: its usage pages, its colour chart, its argument-file messages
// and its --help and --version.
#pragma once

#include "common/argfile.h"
#include "common/help.h"
#include "common/host_options.h"

namespace velk {

extern const UsageSettings kUsageSettings;
extern const ChartSettings kChartSettings;
extern const ArgfileMessages kArgfileMessages;
extern const HostOptions kHostOptions;

}  // namespace velk
