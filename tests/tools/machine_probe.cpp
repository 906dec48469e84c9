// A tiny program on the machine layer for the real-terminal tests: it
// exercises the screen, the clock and the keyboard without any program's
// logic in between.
//
//   machine_probe fill ATTR        fill the screen with attribute ATTR (hex), text on row 0
//   machine_probe keys             print the key word of each key on the console until Esc
//   machine_probe animate FRAMES   count frames on row 0, one every 1/60 s
//   machine_probe wait             wait for one key
//   machine_probe idle STEPS US    the waiting service: wait up to STEPS steps of US microseconds
//                                  for a key; print the steps waited and the key
//   machine_probe ending           register an ending for Ctrl+C (fills the screen with
//                                  "ended"), then animate until interrupted
//   machine_probe ctrlc            Ctrl+C as a key: print key words like "keys" until Esc
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/cursor.h"
#include "common/delay.h"
#include "common/key.h"
#include "common/screen.h"

namespace {

void probe_fill(const char* attr_text) {
    uint8_t attr = static_cast<uint8_t>(std::strtoul(attr_text, nullptr, 16));
    screen_fill(attr, ' ');
    screen_put_count(0, 0, 14, "batkit \x01\xB0\xB1\xB2\xDB\xC4\xCD", attr);
    cursor_move(1, 0);
}

void probe_keys() {
    console_printf("keys:\n");
    for (;;) {
        uint16_t word = key_wait();
        console_printf("key %04X\n", word);
        if (word == kKeyEsc) return;
    }
}

void probe_animate(int frames) {
    char text[32];
    cursor_move(1, 0);  // the shell's prompt comes below the counter
    for (int i = 0; i < frames; ++i) {
        int length = std::snprintf(text, sizeof text, "frame %d", i + 1);
        screen_put_count(0, 0, length, text, 0x1F);
        delay_us(16667);
    }
}

void probe_idle(uint32_t steps, uint32_t step_us) {
    uint32_t waited = key_wait_steps(steps, step_us);
    uint16_t word = bios_key_ready() ? bios_key_read() : 0;
    console_printf("waited %u key %04X\n", waited, word);
}

void probe_ending() {
    screen_fill(0x2F, ' ');
    screen_put_count(0, 0, 5, "ended", 0x2F);
    cursor_move(1, 0);
}

}  // namespace

// Writes every cell of the screen the run started with, so the terminal
// shows it (a screen file put on the terminal).
void probe_show() {
    screen_select();
    uint8_t cells[4000];
    screen_save(cells);
    screen_restore(cells);
}

int main(int argc, char** argv) {
    machine_start(argc, argv);
    screen_select();
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "fill") == 0 && argc > 2) probe_fill(argv[2]);
    else if (std::strcmp(what, "keys") == 0) probe_keys();
    else if (std::strcmp(what, "animate") == 0 && argc > 2) probe_animate(std::atoi(argv[2]));
    else if (std::strcmp(what, "wait") == 0) key_wait();
    else if (std::strcmp(what, "show") == 0) probe_show();
    else if (std::strcmp(what, "idle") == 0 && argc > 3)
        probe_idle(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                   static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    else if (std::strcmp(what, "ending") == 0) {
        machine_on_interrupt(probe_ending);
        probe_animate(1 << 30);
    } else if (std::strcmp(what, "ctrlc") == 0) {
        machine_ctrl_c_as_key(true);
        probe_keys();
    }
    else {
        console_printf("usage: machine_probe fill ATTR | keys | animate FRAMES | wait | show | idle STEPS US | ending | ctrlc\n");
        machine_exit(2);
    }
    machine_exit(0);
}
