// Screen state files: what stays on a PC's screen between two programs.
//
// Layout: the 4000 bytes of page 0 (character, attribute pairs), then an
// optional 12-byte trailer: "BKS" 1, cursor row, cursor column, cursor start
// line, cursor end line, video mode, blink mode (0/1), active page, 0.
// A file of exactly 4000 bytes is a screen with the cursor at the top-left,
// visible, in mode 3 with blinking on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ScreenState {
    uint8_t cells[4000];
    uint8_t row = 0, col = 0, start = 0x06, end = 0x07;
    uint8_t mode = 3;
    bool blink = true;
    uint8_t page = 0;

    bool operator==(const ScreenState&) const = default;
};

// kNotRegular: a link, FIFO, device or directory stands at the path; it is
// never followed or read (a FIFO or a terminal would block the run).
enum class ScreenLoad { kLoaded, kMissing, kInvalid, kNotRegular };

ScreenLoad screen_file_load(const std::string& path, ScreenState* state);

// The same from bytes already read: kLoaded or kInvalid.
ScreenLoad screen_file_parse(const uint8_t* data, std::size_t size, ScreenState* state);

// Writes atomically (a temporary file in the same directory, then rename),
// a new file readable by the owner only, never through a link, a FIFO or a
// device (output_file.h). False, with *problem saying why, when it could
// not be written.
bool screen_file_save(const std::string& path, const ScreenState& state, std::string* problem = nullptr);

// The same for a file in a private directory of this user, saved often: the
// new screen is written into a scratch file kept beside it (<path>.next) and
// the two names are exchanged, so no file is made or removed on most saves
// and the file at path is always whole. A save locks the scratch file while
// it writes it, and a load locks the file it reads, so no save writes into
// a file that another save writes or a run still reads; a save that finds
// the scratch file locked makes a new file as screen_file_save does.
bool screen_file_save_private(const std::string& path, const ScreenState& state, std::string* problem = nullptr);

// The machine's current screen as a state, and back.
ScreenState screen_state_capture();
void screen_state_apply(const ScreenState& state);
