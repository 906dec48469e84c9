// GARNOVEL's usage page.
#pragma once

namespace garnovel {

// Shows the usage page (cleared as the video mode asks, cursor hidden
// while it stands), waits for a key and ends with errorlevel 0.
[[noreturn]] void usage_show();

}  // namespace garnovel
