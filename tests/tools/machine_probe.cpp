// A tiny program on the machine layer for the real-terminal tests: it
// exercises the screen, the clock and the keyboard without any program's
// logic in between.
//
//   machine_probe fill ATTR        fill the screen with attribute ATTR (hex), text on row 0
//   machine_probe keys             print the key word of each key on the console until Esc
//   machine_probe animate FRAMES   count frames on row 0, one every 1/60 s
//   machine_probe wait             wait for one key
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        delay_us(0, 16667);
    }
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
    else {
        console_printf("usage: machine_probe fill ATTR | keys | animate FRAMES | wait | show\n");
        machine_exit(2);
    }
    machine_exit(0);
}
