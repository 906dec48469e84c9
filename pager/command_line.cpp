/*
 * Picks the action by argument count first, so the chart words count only when they stand alone;
 * the path in the plan points into argv and is not copied.
 */
#include "command_line.h"

#include <strings.h>

#include "common/number.h"

namespace murlo {

Plan command_line_decide(int argc, const char* const* argv, uint8_t screen_attr) {
    if (argc < 2) return {Action::kUsage, screen_attr, nullptr};
    if (argc == 2) {
        if (strcasecmp(argv[1], "/c") == 0 || strcasecmp(argv[1], "color") == 0)
            return {Action::kChart, screen_attr, nullptr};
        return {Action::kView, screen_attr, argv[1]};
    }
    // Only the low byte counts: 263 gives attribute 7, and 256 gives 0, which ends in kNothing.
    uint8_t attr = static_cast<uint8_t>(number_parse(argv[1]) & 0xFF);
    if (attr == 0) return {Action::kNothing, screen_attr, nullptr};
    return {Action::kView, attr, argv[2]};
}

}  // namespace murlo
