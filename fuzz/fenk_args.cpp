// fenk's command-line decision on arbitrary argument lists. The input is
// split at zero bytes into arguments (at most 9, like the forms that matter
// and a few more); nothing is drawn, only the decision is checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "clear/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"fenk"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 10; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (args.size() < 10 && !current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    ClearDecision d = command_line_decide(static_cast<int>(argv.size()), argv.data(), 0x1E);
    switch (d.action) {
        case ClearAction::kOption:
            if (!d.option || !d.option->run) std::abort();
            break;
        case ClearAction::kPartial:
            // The rectangle must lie on the screen and hold more than one row and column.
            if (d.rect.top >= d.rect.bottom || d.rect.bottom > 24) std::abort();
            if (d.rect.left >= d.rect.right || d.rect.right > 79) std::abort();
            break;
        case ClearAction::kUsage:
            if (argv.size() != 1) std::abort();
            break;
        case ClearAction::kFill:
        case ClearAction::kIncorrect: break;
    }
    return 0;
}
