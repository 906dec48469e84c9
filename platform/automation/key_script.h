// Key scripts (BATKIT_KEYS): scripted keys, waits, mouse events and snaps
// that replace the keyboard on either backend.
//
// Syntax: literal characters (UTF-8; newline is Enter, tab is Tab) and
// tokens in angle brackets: <Enter> <Esc> <F1> <Ctrl+S> <Alt+X> <Shift+F1>
// <0x1F13> <wait 2.5s> <wait 300ms> <mouse ROW COL> <click ROW COL [left|right|middle]>
// <snap>, and << for a literal "<".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptEvent {
    enum Kind { kKey, kWait, kSnap, kMouse, kClick } kind;
    uint16_t key = 0;        // kKey
    uint64_t wait_us = 0;    // kWait
    int row = 0, col = 0;    // kMouse, kClick
    int button = 0;          // kClick: 0 left, 1 right, 2 middle
};

// Parses a script; on a bad token answers nullopt with a message in *error.
std::optional<std::vector<ScriptEvent>> key_script_parse(std::string_view text, std::string* error);

// A script being played. Keys are handed to the BIOS buffer one at a time,
// at a key look with an empty buffer, so snaps and keys keep their order.
class KeyScript {
public:
    explicit KeyScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    // A key look at emulated time now: records a due snap, delivers a due key.
    void collect(uint64_t now_us);

    // Emulated time at which the next event is due; nullopt when the script
    // has run out.
    std::optional<uint64_t> next_due(uint64_t now_us);

    bool exhausted() const { return next_ >= events_.size(); }
    uint64_t last_event_us() const { return last_consumed_us_; }

private:
    void settle_waits();
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    uint64_t hold_until_us_ = 0;
    uint64_t last_consumed_us_ = 0;
};
