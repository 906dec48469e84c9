/*
 * Builds the run report as one JSON object from the PC's page 0, BIOS data area and counters.
 * Snaps, child commands and named sections collect in file-wide stores during the run, and
 * report_write merges them with the final state. The final screen and every snap come from the
 * same builder, so their screen fields have the same shape.
 */
#include "platform/automation/report.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/host/output_file.h"
#include "platform/pc/pc.h"

namespace {

using nlohmann::json;

std::vector<json> g_snaps;
std::vector<std::string> g_children;  // JSON texts of the child commands
std::map<std::string, std::string> g_sections;

json screen_lines() {
    json lines = json::array();
    const uint8_t* page = pc_page0();
    for (int row = 0; row < kScreenRows; ++row) {
        std::string line;
        // Characters above 0x7F take more than one byte in UTF-8, so a column is not a byte index
        // into the line.
        for (int col = 0; col < kScreenCols; ++col) cp437_append_utf8(line, page[(row * kScreenCols + col) * 2]);
        lines.push_back(line);
    }
    return lines;
}

// 25 strings of 160 hex digits: the character (offset 0) or attribute
// (offset 1) byte of every cell.
json hex_lines(int offset) {
    static const char kHex[] = "0123456789abcdef";
    json lines = json::array();
    const uint8_t* page = pc_page0();
    for (int row = 0; row < kScreenRows; ++row) {
        std::string line;
        for (int col = 0; col < kScreenCols; ++col) {
            // Row 1, column 2, offset 1 reads byte (80 + 2) * 2 + 1 = 165, an attribute.
            uint8_t b = page[(row * kScreenCols + col) * 2 + offset];
            line += kHex[b >> 4];
            line += kHex[b & 15];
        }
        lines.push_back(line);
    }
    return lines;
}

json cursor_json() {
    const auto& bda = pc().bda;
    // Bit 5 of the start line hides the cursor: 0x26 gives visible false, and "start" still
    // reports the raw 38.
    return {{"row", bda[kBdaCursorRow]}, {"col", bda[kBdaCursorCol]}, {"visible", (bda[kBdaCursorStart] & 0x20) == 0},
            {"start", bda[kBdaCursorStart]}, {"end", bda[kBdaCursorEnd]}};
}

json screen_json() {
    return {{"screen", screen_lines()}, {"chars", hex_lines(0)}, {"attrs", hex_lines(1)}, {"cursor", cursor_json()}};
}

// Text from the programs may hold any bytes; the report keeps valid UTF-8.
std::string valid_utf8(const std::string& text) {
    // The result is a quoted, escaped JSON string, not plain text, so callers parse it before
    // storing it in the report.
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void report_record_snap() {
    json snap = screen_json();
    snap["t_us"] = pc().now_us;
    snap["mode"] = pc_mode();
    snap["blink"] = pc().blink;
    g_snaps.push_back(std::move(snap));
}

void report_record_child(const std::string& command) { g_children.push_back(valid_utf8(command)); }

bool report_wanted() {
    const char* path = std::getenv("BATKIT_REPORT");
    // A variable set to empty counts as unset.
    return path && *path;
}

void report_set_section(const std::string& name, const std::string& json_text) { g_sections[name] = json_text; }

bool report_write(const std::string& path, std::string* problem) {
    json report = screen_json();
    report["exit"] = pc().exit_status;
    report["mode"] = pc_mode();
    report["blink"] = pc().blink;
    // The final dump throws on invalid UTF-8, so program text is cleaned first.
    report["stdout"] = json::parse(valid_utf8(pc().stdout_text));
    report["bells"] = pc().bells_us;
    report["console"] = json::parse(valid_utf8(pc().console_text));
    report["elapsed_us"] = pc().now_us;
    report["snaps"] = g_snaps;
    report["env"] = {{"set", json::object()}, {"unset", json::array()}};
    report["sound"] = json::array();
    report["children"] = json::array();
    for (const std::string& child : g_children) report["children"].push_back(json::parse(child));
    // Sections go in last: one named "env" replaces the empty placeholder above.
    for (const auto& [name, text] : g_sections) report[name] = json::parse(text, nullptr, false);
    std::string ignored;
    return output_file_write(path, report.dump(2) + "\n", OutputRule(), problem ? problem : &ignored);
}
