// murlo's usage page body.
#pragma once

namespace murlo {

// The body lines of the usage page (one page).
void usage_body(int page);

}  // namespace murlo
