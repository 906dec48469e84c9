/*
 * Rebuilds a screen state from report text, taking it from the top-level object or from one entry
 * of its snaps. The state is reset first, then the cells, cursor and video settings are filled in
 * that order, and the first bad part stops the work with a sentence in the error. Cells and cursor
 * are required, while mode and blink fall back to defaults. After a failure the state may be
 * partly filled, so callers should use it only on success.
 */
#include "platform/automation/report_read.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Gives -1 for a character that is not a hex digit, which lets the caller check both halves before
// combining them.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "chars" or "attrs": 25 strings of 160 hex digits into the cell bytes at
// offset 0 (characters) or 1 (attributes).
bool hex_rows_read(const json& holder, const char* name, int offset, ScreenState* state, std::string* error) {
    auto it = holder.find(name);
    if (it == holder.end()) {
        *error = "it has no screen (no \"" + std::string(name) + "\")";
        return false;
    }
    if (!it->is_array() || it->size() != 25) {
        *error = "its \"" + std::string(name) + "\" is not 25 rows";
        return false;
    }
    for (int row = 0; row < 25; ++row) {
        const json& line = (*it)[static_cast<std::size_t>(row)];
        // The pointer is null when the row is not a string, so a number or null in the array is
        // reported as a bad row instead of throwing.
        const std::string* text = line.get_ptr<const std::string*>();
        bool ok = text && text->size() == 160;
        for (int col = 0; ok && col < 80; ++col) {
            int high = hex_digit((*text)[static_cast<std::size_t>(col * 2)]);
            int low = hex_digit((*text)[static_cast<std::size_t>(col * 2 + 1)]);
            ok = high >= 0 && low >= 0;
            // In row 1, column 2 the digits are at 4 and 5 of the text. "1f" gives 1 << 4 | 15 =
            // 31, stored at byte 164 for characters or 165 for attributes.
            if (ok) state->cells[(row * 80 + col) * 2 + offset] = static_cast<uint8_t>(high << 4 | low);
        }
        if (!ok) {
            *error = "its \"" + std::string(name) + "\" row " + std::to_string(row) + " is not 160 hex digits";
            return false;
        }
    }
    return true;
}

// Leaves the value untouched when the field is missing, not an integer or outside 0 to 255.
// Without the range check, 256 would be stored as 0.
bool byte_field(const json& holder, const char* name, uint8_t* value) {
    auto it = holder.find(name);
    if (it == holder.end() || !it->is_number_integer()) return false;
    auto number = it->get<long long>();
    if (number < 0 || number > 255) return false;
    *value = static_cast<uint8_t>(number);
    return true;
}

bool cursor_read(const json& holder, ScreenState* state, std::string* error) {
    auto it = holder.find("cursor");
    bool ok = it != holder.end() && it->is_object() && byte_field(*it, "row", &state->row) &&
              byte_field(*it, "col", &state->col) && byte_field(*it, "start", &state->start) &&
              byte_field(*it, "end", &state->end);
    if (!ok) *error = "its cursor is missing or not row, col, start and end numbers";
    return ok;
}

// Mode and blink mode: the snap's own where it has them, else the report's.
void video_read(const json& report, const json& holder, ScreenState* state) {
    // The report is read first so that the snap's values overwrite it. For the final screen both
    // pointers name the same object, and the second pass changes nothing. A field that is absent
    // or unusable in both keeps the default from ScreenState.
    for (const json* source : {&report, &holder}) {
        byte_field(*source, "mode", &state->mode);
        auto blink = source->find("blink");
        if (blink != source->end() && blink->is_boolean()) state->blink = blink->get<bool>();
    }
}

}  // namespace

bool report_read_screen(std::string_view json_text, int snap, ScreenState* state, std::string* error) {
    *state = ScreenState();
    // With exceptions off, broken JSON yields a discarded value, which is not an object, so the
    // check below catches it too.
    json report = json::parse(json_text, nullptr, false);
    if (!report.is_object()) {
        *error = "it is not a run report (a JSON object)";
        return false;
    }
    const json* holder = &report;
    // Zero and negative numbers both select the final screen.
    if (snap > 0) {
        auto snaps = report.find("snaps");
        // Snaps that are missing or not an array count as 0, so asking for snap 1 then fails with
        // "the report has 0 snaps".
        std::size_t count = snaps != report.end() && snaps->is_array() ? snaps->size() : 0;
        if (static_cast<std::size_t>(snap) > count) {
            *error = "the report has " + std::to_string(count) + (count == 1 ? " snap" : " snaps") +
                     "; there is no snap " + std::to_string(snap);
            return false;
        }
        // Snaps are numbered from 1: snap 2 is index 1, and the count check above keeps the index
        // in range.
        holder = &(*snaps)[static_cast<std::size_t>(snap - 1)];
        if (!holder->is_object()) {
            *error = "its snap " + std::to_string(snap) + " is not an object";
            return false;
        }
    }
    if (!hex_rows_read(*holder, "chars", 0, state, error) || !hex_rows_read(*holder, "attrs", 1, state, error) ||
        !cursor_read(*holder, state, error))
        return false;
    video_read(report, *holder, state);
    return true;
}
