/*
 * Turns a key script into a list of events and plays that list against emulated time. Parsing is
 * all or nothing: one bad token or unmapped character gives up the whole script with a message. In
 * play, next_ marks the first event not yet used, and waits are folded into a hold time before any
 * other event is considered. Each look at the keyboard then delivers what is due, with keys going
 * to the key buffer and pointer events to the mouse driver.
 */
#include "platform/automation/key_script.h"

#include <cmath>
#include <cstdlib>

#include "platform/pc/key_words.h"
#include "platform/pc/mouse.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"

namespace {

// Decodes one UTF-8 character at text[i]; invalid bytes stand for themselves.
char32_t next_char(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence that would run past the end of the text is taken as a single byte, so the reads
    // below stay inside it.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return b;
    }
    // The mask keeps the lead byte's value bits: 0x1F for one extra byte, 0x0F for two, 0x07 for
    // three.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = c << 6 | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

std::vector<std::string_view> split_words(std::string_view token) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < token.size()) {
        while (i < token.size() && token[i] == ' ') ++i;
        std::size_t start = i;
        while (i < token.size() && token[i] != ' ') ++i;
        if (i > start) words.push_back(token.substr(start, i - start));
    }
    return words;
}

bool parse_int(std::string_view text, int low, int high, int* value) {
    // Four digits at most keep v at 9999 or less, so the sum cannot overflow. Signs are refused as
    // non-digits, and *value is written only on success.
    if (text.empty() || text.size() > 4) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

// "2.5s", "300ms", "40us": a duration of at most a day.
bool parse_duration(std::string_view text, uint64_t* us) {
    double scale;
    // The two-letter units are tried first because they also end in "s". With "300ms" the number
    // left is 300 and the scale 1000, which makes 300000 microseconds.
    if (text.size() > 2 && text.substr(text.size() - 2) == "ms") scale = 1e3, text.remove_suffix(2);
    else if (text.size() > 2 && text.substr(text.size() - 2) == "us") scale = 1, text.remove_suffix(2);
    else if (text.size() > 1 && text.back() == 's') scale = 1e6, text.remove_suffix(1);
    else return false;
    if (text.empty() || text.size() > 20) return false;
    std::string number(text);
    char* end = nullptr;
    double value = std::strtod(number.c_str(), &end);
    // The number must use up all the text before the unit. Writing the test as !(value >= 0) also
    // refuses NaN, and infinity fails the limit of a day.
    if (end != number.c_str() + number.size() || !(value >= 0) || value * scale > 86400e6) return false;
    *us = static_cast<uint64_t>(value * scale + 0.5);  // rounded: value is never negative here
    return true;
}

bool parse_pointer(const std::vector<std::string_view>& words, ScriptEvent* event) {
    if (words.size() < 3) return false;
    if (!parse_int(words[1], 0, kScreenRows - 1, &event->row)) return false;
    if (!parse_int(words[2], 0, kScreenCols - 1, &event->col)) return false;
    // A move takes a row and a column only; a click may name a button, and without one keeps the
    // event's default of 0, left.
    if (event->kind == ScriptEvent::kMouse) return words.size() == 3;
    if (words.size() == 3) return true;
    if (words.size() != 4) return false;
    static const char* const kButtons[] = {"left", "right", "middle"};
    for (int b = 0; b < 3; ++b)
        if (words[3] == kButtons[b]) {
            event->button = b;
            return true;
        }
    return false;
}

bool parse_token(std::string_view token, ScriptEvent* event) {
    std::vector<std::string_view> words = split_words(token);
    if (words.empty()) return false;
    if (words[0] == "snap" && words.size() == 1) {
        event->kind = ScriptEvent::kSnap;
        return true;
    }
    if (words[0] == "wait") {
        event->kind = ScriptEvent::kWait;
        return words.size() == 2 && parse_duration(words[1], &event->wait_us);
    }
    if (words[0] == "mouse" || words[0] == "click") {
        event->kind = words[0] == "mouse" ? ScriptEvent::kMouse : ScriptEvent::kClick;
        return parse_pointer(words, event);
    }
    // Key tokens are one word, so a snap with extra words also ends here and is refused.
    if (words.size() != 1) return false;
    auto word = key_word_parse(words[0]);
    if (!word) return false;
    event->kind = ScriptEvent::kKey;
    event->key = *word;
    return true;
}

// Control characters that have a key of their own are mapped first; other characters go through
// the general lookup, which may find no key.
std::optional<uint16_t> literal_key(char32_t ch) {
    if (ch == '\n' || ch == '\r') return kKeyEnter;
    if (ch == '\t') return static_cast<uint16_t>(0x0F09);
    if (ch == 0x1B) return kKeyEsc;
    return key_word_for_char(ch, kModNone);
}

bool is_pointer(const ScriptEvent& event) { return event.kind == ScriptEvent::kMouse || event.kind == ScriptEvent::kClick; }

}  // namespace

std::optional<std::vector<ScriptEvent>> key_script_parse(std::string_view text, std::string* error) {
    std::vector<ScriptEvent> events;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '<') {
            events.push_back({ScriptEvent::kKey, *key_word_for_char(U'<', kModNone)});
            i += 2;
            continue;
        }
        if (text[i] == '<') {
            // The first ">" ends the token, so a token cannot contain one.
            std::size_t close = text.find('>', i + 1);
            ScriptEvent event{ScriptEvent::kKey};
            if (close == std::string_view::npos || !parse_token(text.substr(i + 1, close - i - 1), &event)) {
                // An unclosed token counts to the end of the script; the message then shows at
                // most 40 bytes of it.
                std::size_t shown = close == std::string_view::npos ? text.size() - i : close - i + 1;
                *error = "bad token \"" + std::string(text.substr(i, std::min<std::size_t>(shown, 40))) +
                         "\" at offset " + std::to_string(i);
                return std::nullopt;
            }
            events.push_back(event);
            i = close + 1;
            continue;
        }
        // next_char moves i on, so the start is kept for the error message.
        std::size_t at = i;
        auto key = literal_key(next_char(text, i));
        if (!key) {
            *error = "no PC key for the character at offset " + std::to_string(at);
            return std::nullopt;
        }
        events.push_back({ScriptEvent::kKey, *key});
    }
    return events;
}

void KeyScript::settle_waits() {
    while (next_ < events_.size() && events_[next_].kind == ScriptEvent::kWait) {
        // A wait runs from the last event used or the end of an earlier wait, whichever is later.
        // After a key at 1000000, waits of 300 ms and 200 ms hold until 1300000 and then 1500000.
        hold_until_us_ = std::max(hold_until_us_, last_consumed_us_) + events_[next_].wait_us;
        // The end of the wait counts as an event time, so last_event_us includes a wait that
        // closes the script.
        last_consumed_us_ = hold_until_us_;
        ++next_;
    }
}

void KeyScript::collect(uint64_t now_us) {
    mouse_driver_script_look();
    settle_waits();
    if (next_ >= events_.size() || now_us < hold_until_us_) return;
    if (events_[next_].kind == ScriptEvent::kSnap) {
        report_record_snap();
        last_consumed_us_ = now_us;
        ++next_;
        // A wait right after the snap has to start from the snap's time, and may hold back the
        // event behind it. A second snap in a row is left for the next look.
        settle_waits();
        if (next_ >= events_.size() || now_us < hold_until_us_) return;
    }
    // Pointer events go to the mouse driver, one a look; the event after
    // one waits until the program has looked at the mouse (a key only for
    // a move or a press), so every press and release is seen, and a click
    // before the key after it. A program without a mouse lets them pass by
    // like keys nobody reads.
    if (next_ < events_.size() && !mouse_driver_script_ready(is_pointer(events_[next_]))) return;
    if (next_ < events_.size() && is_pointer(events_[next_])) {
        const ScriptEvent& event = events_[next_];
        if (event.kind == ScriptEvent::kMouse) mouse_driver_script_move(event.row, event.col);
        else mouse_driver_script_click(event.row, event.col, event.button);
        last_consumed_us_ = now_us;
        ++next_;
        return;
    }
    // While a key is still pending, next_ stays put and the same event is tried again at the next
    // look.
    if (next_ < events_.size() && events_[next_].kind == ScriptEvent::kKey && !pc_key_pending()) {
        pc_key_push(events_[next_].key);
        last_consumed_us_ = now_us;
        ++next_;
    }
}

std::optional<uint64_t> KeyScript::next_due(uint64_t now_us) {
    settle_waits();
    if (next_ >= events_.size()) return std::nullopt;
    // An overdue event is reported as due now, not in the past.
    uint64_t due = std::max(now_us, hold_until_us_);
    // Snaps do not depend on the mouse driver, so only the hold time delays them.
    if (events_[next_].kind != ScriptEvent::kSnap) due = std::max(due, mouse_driver_script_ready_at(is_pointer(events_[next_])));
    return due;
}
