// murlo's usage page body and its host options (--help, --version).
#pragma once

#include "common/host_options.h"

namespace murlo {

extern const HostOptions kHostOptions;

// The body lines of the usage page (one page).
void usage_body(int page);

}  // namespace murlo
