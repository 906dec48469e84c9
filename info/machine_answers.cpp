// Answers about the machine: DOS version and switches, the current drive,
// the display and video mode, the keyboard lock lights and the mouse.
#include "common/mouse.h"
#include "info/option.h"

namespace garnovel {

int dos_version_code(DosVersion version) { return version.major * 10 + version.minor / 10; }

int answer_dos_version(const char* const*) { return dos_version_code(query_dos_version()); }
int answer_current_drive(const char* const*) { return query_current_drive(); }

// The number of buttons, 0 without a driver.
int answer_mouse(const char* const*) {
    int buttons = mouse_reset();
    return buttons == -1 || buttons == 0xFFFF ? 0 : buttons;
}

int answer_display(const char* const*) { return query_display_type(); }
int answer_video_mode(const char* const*) { return query_video_mode().mode; }
int answer_video_page(const char* const*) { return query_video_mode().page; }
int answer_columns(const char* const*) { return query_video_mode().columns; }
int answer_rows(const char* const*) { return query_screen_size().rows; }
int answer_break(const char* const*) { return query_break(); }
int answer_verify(const char* const*) { return query_verify(); }
int answer_scroll_lock(const char* const*) { return query_lock(0x10); }
int answer_num_lock(const char* const*) { return query_lock(0x20); }
int answer_caps_lock(const char* const*) { return query_lock(0x40); }

}  // namespace garnovel
