/*
 * Tells a screen file from a run report and fills the ScreenState through the matching reader,
 * screen_file_parse or report_read_screen. Input that looks like neither goes the screen file's
 * way, where the error says what was expected.
 */
#include "screen_source.h"

#include <cstdint>

#include "platform/automation/report_read.h"

namespace kit {
namespace {

constexpr std::size_t kScreenBytes = 4000, kTrailedBytes = 4012;

// A report starts with "{" after any white space; a screen file is raw cells.
bool looks_like_report(const std::string& bytes) {
    std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string::npos && bytes[first] == '{';
}

}  // namespace

bool screen_source_read(const std::string& bytes, int snap, ScreenState* state, std::string* error) {
    // Size is tested before content because raw cells may begin with a "{" shown on the screen;
    // 4000 or 4012 bytes are taken as a screen file whatever they start with.
    if (bytes.size() == kScreenBytes || bytes.size() == kTrailedBytes || !looks_like_report(bytes)) {
        if (snap > 0) {
            *error = "--snap needs a run report, and this is not one";
            return false;
        }
        auto loaded = screen_file_parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), state);
        if (loaded == ScreenLoad::kLoaded) return true;
        if (bytes.size() == kTrailedBytes) *error = "its 12-byte trailer is not a screen trailer";
        else
            *error = "it is neither a run report nor a screen file (4000 bytes, or 4012 with a trailer); it has " +
                     std::to_string(bytes.size()) + " bytes";
        return false;
    }
    return report_read_screen(bytes, snap, state, error);
}

}  // namespace kit
