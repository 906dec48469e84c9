// What sets garnovel apart where it shares code with the others, held as
// data: its usage pages
// and its --help and --version.
#pragma once

#include "common/help.h"
#include "common/host_options.h"

namespace garnovel {

extern const UsageSettings kUsageSettings;
extern const HostOptions kHostOptions;

}  // namespace garnovel
