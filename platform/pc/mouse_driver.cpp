// The INT 33h mouse driver over the backend's pointing device: position in
// driver units (a text cell is 8 x 8; 0-639 across, 0-199 down), buttons,
// the show/hide count and the software text pointer. The pointer is never
// written into video memory: the terminal draws it over the cell under it
// when it presents a frame. BATKIT_MOUSE=none removes the driver.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/frame_path.h"
#include "platform/pc/mouse.h"
#include "platform/pc/pc.h"

namespace {

constexpr uint16_t kMaxX = 639;
constexpr uint16_t kMaxY = 199;
// How long a scripted pointer state waits for a program that uses the
// mouse to look at it before the script goes on anyway (a program that
// waits for a key without looking at the mouse).
constexpr uint64_t kScriptSeenGraceUs = 100'000;

struct MouseDriver {
    bool reset_done = false;
    int show_count = -1;  // the pointer is shown while this is 0
    uint16_t x = 0, y = 0, buttons = 0;
    uint16_t type = 0, screen_mask = 0x77FF, pointer_mask = 0x7700;
    bool script_held = false;    // a scripted click's button, let go once seen
    bool script_unseen = false;  // the last scripted state was not read by a state call yet
    bool script_release = false;  // that state is a click's release
    uint64_t script_since_us = 0;
    uint16_t pressed = 0;      // buttons pressed since the last state call
};

MouseDriver g_mouse;

bool driver_installed() {
    const char* setting = std::getenv("BATKIT_MOUSE");
    return !(setting && std::strcmp(setting, "none") == 0);
}

uint16_t clamp_x(int x) { return static_cast<uint16_t>(std::clamp(x, 0, static_cast<int>(kMaxX))); }
uint16_t clamp_y(int y) { return static_cast<uint16_t>(std::clamp(y, 0, static_cast<int>(kMaxY))); }

// The terminal reports the pointer only once a program uses it (shows it
// or asks where it is), so a mere presence check sends nothing.
void reporting_on() {
    if (g_mouse.reset_done && pc().backend) pc().backend->mouse_reporting();
}

// The software text pointer: shown, and the cell under it.
BATKIT_FRAME_PATH bool overlay_shown() { return g_mouse.reset_done && g_mouse.show_count >= 0 && g_mouse.type == 0; }

BATKIT_FRAME_PATH std::size_t overlay_cell() { return static_cast<std::size_t>(g_mouse.y / 8) * kScreenCols + g_mouse.x / 8; }

}  // namespace

int mouse_driver_reset() {
    if (!driver_installed()) return -1;
    uint16_t x = g_mouse.x, y = g_mouse.y, buttons = g_mouse.buttons;
    g_mouse = MouseDriver{};
    // The device keeps where it is; reset only puts the driver's own
    // settings back.
    g_mouse.x = x, g_mouse.y = y, g_mouse.buttons = buttons;
    g_mouse.reset_done = true;
    return 3;
}

void mouse_driver_show() {
    reporting_on();
    if (g_mouse.show_count < 0) ++g_mouse.show_count;
}

void mouse_driver_hide() { --g_mouse.show_count; }

BATKIT_FRAME_PATH uint16_t mouse_driver_state(uint16_t* x, uint16_t* y) {
    reporting_on();
    *x = g_mouse.x;
    *y = g_mouse.y;
    uint16_t buttons = g_mouse.buttons | g_mouse.pressed;
    g_mouse.pressed = 0;
    g_mouse.script_unseen = false;
    return buttons;
}

void mouse_driver_move(uint16_t x, uint16_t y) {
    g_mouse.x = clamp_x(static_cast<int16_t>(x));
    g_mouse.y = clamp_y(static_cast<int16_t>(y));
}

void mouse_driver_text_pointer(uint16_t type, uint16_t screen_mask, uint16_t pointer_mask) {
    g_mouse.type = type;
    g_mouse.screen_mask = screen_mask;
    g_mouse.pointer_mask = pointer_mask;
}

// A click that is over before the program looks (press and release in one
// batch of input) still shows once as a held button.
void mouse_driver_report(uint16_t x, uint16_t y, uint16_t buttons) {
    g_mouse.x = clamp_x(x);
    g_mouse.y = clamp_y(y);
    g_mouse.pressed |= static_cast<uint16_t>(buttons & ~g_mouse.buttons);
    g_mouse.buttons = buttons;
}

namespace {

void script_state_set(bool release) {
    g_mouse.script_unseen = true;
    g_mouse.script_release = release;
    g_mouse.script_since_us = pc().now_us;
}

}  // namespace

bool mouse_driver_script_ready(bool pointer_event) {
    if (!g_mouse.reset_done || !g_mouse.script_unseen) return true;
    if (!pointer_event && g_mouse.script_release) return true;
    return pc().now_us - g_mouse.script_since_us >= kScriptSeenGraceUs;
}

uint64_t mouse_driver_script_ready_at(bool pointer_event) {
    if (mouse_driver_script_ready(pointer_event)) return pc().now_us;
    return g_mouse.script_since_us + kScriptSeenGraceUs;
}

void mouse_driver_script_move(int row, int col) {
    g_mouse.x = clamp_x(col * 8);
    g_mouse.y = clamp_y(row * 8);
    script_state_set(false);
}

void mouse_driver_script_click(int row, int col, int button) {
    mouse_driver_script_move(row, col);
    g_mouse.buttons = static_cast<uint16_t>(1u << button);
    g_mouse.script_held = true;
}

void mouse_driver_script_look() {
    if (!g_mouse.script_held || !mouse_driver_script_ready(true)) return;
    g_mouse.buttons = 0;
    g_mouse.script_held = false;
    script_state_set(true);
}

void mouse_driver_overlay(uint8_t* cells) {
    if (!overlay_shown()) return;
    std::size_t at = overlay_cell() * 2;
    uint16_t cell = static_cast<uint16_t>(cells[at] | cells[at + 1] << 8);
    cell = static_cast<uint16_t>((cell & g_mouse.screen_mask) ^ g_mouse.pointer_mask);
    cells[at] = static_cast<uint8_t>(cell & 0xFF);
    cells[at + 1] = static_cast<uint8_t>(cell >> 8);
}

BATKIT_FRAME_PATH uint64_t mouse_driver_overlay_look() {
    if (!overlay_shown()) return 0;
    return uint64_t{1} << 63 | uint64_t{overlay_cell()} << 32 | uint64_t{g_mouse.screen_mask} << 16 | g_mouse.pointer_mask;
}

void mouse_driver_power_on() { g_mouse = MouseDriver{}; }
