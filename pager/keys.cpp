/*
 * Turns each key into at most one pager move looked up in kMoves, and sounds the refusal both for
 * a move that answers false and for a key the table lacks.
 */
#include "keys.h"

#include <cstdint>

#include "common/key.h"
#include "platform/machine.h"
#include "pager.h"
#include "sounds.h"

namespace murlo {

namespace {

// Gives pager_go_to_end the no-argument form the table needs, and reads the sound setting at the
// moment of the key press.
bool go_to_end() { return pager_go_to_end(sounds_on()); }

bool toggle_sound() {
    sounds_toggle();
    return true;  // no signal of its own: the next refusal tells the state
}

struct KeyMove {
    uint16_t key;
    bool (*move)();  // false: refused
};

constexpr KeyMove kMoves[] = {
    {kKeyCtrlS, toggle_sound},    {kKeySpace, pager_page_down}, {kKeyPgDn, pager_page_down},
    {kKeyHome, pager_go_to_start}, {kKeyUp, pager_line_up},      {kKeyPgUp, pager_page_up},
    {kKeyEnd, go_to_end},          {kKeyDown, pager_line_down},
};

}  // namespace

void keys_run() {
    for (;;) {
        uint16_t key = key_wait();
        if (key == kKeyEsc) return;
        bool done = false;
        for (const KeyMove& m : kMoves) {
            if (m.key != key) continue;
            done = m.move();
            break;
        }
        if (!done) sounds_refuse();
    }
}

}  // namespace murlo
