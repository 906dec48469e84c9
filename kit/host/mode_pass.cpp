/*
 * Runs a small state machine over the inner output, one byte at a time, and turns the mode
 * requests it finds into sequences for the outer terminal. The state and the parameters collected
 * so far stay in ModePass between calls, so a sequence may be cut at any byte. The bits in on
 * record what the outer terminal was last told: the scan sends only changes to them, and the reset
 * and restore functions work from the same bits.
 */
#include "mode_pass.h"

#include <iterator>

namespace {

constexpr int kWatched[] = {1, 1000, 1002, 1003, 1004, 1005, 1006, 1015, 2004};
constexpr unsigned kKeypadBit = 1u << 31;
constexpr std::size_t kLongestParams = 64;

enum State { kGround, kEscape, kCsi, kPrivate, kOtherCsi };

// The index in kWatched is also the bit in ModePass::on: 1006 gives 6, so its mask is 0x40.
int watched_bit(int mode) {
    for (std::size_t i = 0; i < std::size(kWatched); ++i)
        if (kWatched[i] == mode) return static_cast<int>(i);
    return -1;
}

void modes_apply(ModePass* pass, bool set, std::string* outer) {
    int value = 0;
    bool digits = false;
    // Ends one number of the list. With nothing on, "1000;1006" and h set 0x2 at the semicolon and
    // 0x40 after the loop, leaving on at 0x42; an empty number is skipped.
    auto one = [&] {
        int bit = digits ? watched_bit(value) : -1;
        value = 0, digits = false;
        if (bit < 0) return;
        unsigned mask = 1u << bit;
        if (((pass->on & mask) != 0) == set) return;
        pass->on = set ? pass->on | mask : pass->on & ~mask;
        *outer += "\x1b[?" + std::to_string(kWatched[bit]) + (set ? "h" : "l");
    };
    for (char c : pass->params) {
        // The value stops growing once past 99999, so a long run of digits cannot overflow the
        // int.
        if (c >= '0' && c <= '9') value = value > 99999 ? value : value * 10 + (c - '0'), digits = true;
        else if (c == ';') one();
        else return;  // not a plain mode list
    }
    one();
}

void keypad_apply(ModePass* pass, bool application, std::string* outer) {
    if (((pass->on & kKeypadBit) != 0) == application) return;
    pass->on = application ? pass->on | kKeypadBit : pass->on & ~kKeypadBit;
    *outer += application ? "\x1b=" : "\x1b>";
}

}  // namespace

void mode_pass_scan(ModePass* pass, const char* bytes, std::size_t size, std::string* outer) {
    for (std::size_t i = 0; i < size; ++i) {
        char c = bytes[i];
        switch (pass->state) {
        case kGround:
            if (c == '\x1b') pass->state = kEscape;
            break;
        case kEscape:
            pass->state = c == '[' ? kCsi : kGround;
            if (c == '=' || c == '>') keypad_apply(pass, c == '=', outer);
            if (c == '\x1b') pass->state = kEscape;
            break;
        case kCsi:
            pass->params.clear();
            pass->state = c == '?' ? kPrivate : kOtherCsi;
            if (c == '\x1b') pass->state = kEscape;
            break;
        case kPrivate:
            if (c >= 0x40 && c <= 0x7E) {
                if (c == 'h' || c == 'l') modes_apply(pass, c == 'h', outer);
                pass->state = kGround;
            } else if (c == '\x1b') {
                pass->state = kEscape;
            } else if (pass->params.size() < kLongestParams) {
                pass->params += c;
            }
            break;
        default:  // kOtherCsi: skip to its final byte
            if (c >= 0x40 && c <= 0x7E) pass->state = kGround;
            if (c == '\x1b') pass->state = kEscape;
            break;
        }
    }
}

void mode_pass_reset(ModePass* pass, std::string* outer) {
    for (std::size_t bit = 0; bit < std::size(kWatched); ++bit)
        if (pass->on & (1u << bit)) *outer += "\x1b[?" + std::to_string(kWatched[bit]) + "l";
    if (pass->on & kKeypadBit) *outer += "\x1b>";
    // The record goes too, so a later mode_pass_restore writes nothing unless the caller kept a
    // copy from before.
    pass->on = 0;
}

void mode_pass_restore(const ModePass* pass, std::string* outer) {
    for (std::size_t bit = 0; bit < std::size(kWatched); ++bit)
        if (pass->on & (1u << bit)) *outer += "\x1b[?" + std::to_string(kWatched[bit]) + "h";
    if (pass->on & kKeypadBit) *outer += "\x1b=";
}
