// Reading back what the terminal shows at the start of a run, so the run
// starts from the user's real screen (the shell's output, the prompt)
// instead of a guess.
//
// Sources, tried in order (the first that answers wins):
//   host           inside batkit run / batkit shell (BATKIT_HOST): the
//                  host's own screen, exact (readback_host.h);
//   tmux           inside a tmux pane (TMUX, TMUX_PANE): the pane's cells
//                  and colours through `capture-pane -e -p -N`, the cursor
//                  through `display -p`;
//   Linux console  /dev/vcsaN of the virtual console we run on, where
//                  readable (usually root or the tty group only).
// Another source plugs in as one more entry of the table in readback.cpp.
//
// Mapping back: characters through code page 437 (the 256 codes exactly;
// a character the code page lacks becomes a look-alike where there is an
// obvious one, such as rounded or heavy box corners to the light ones, else
// '?'; a wide character fills both of its cells). Colours to PC attributes:
// the 16 ANSI colours and the VGA palette exactly, 256-colour and RGB
// colours to the nearest VGA colour, the default colours as light grey on
// black, bold as the bright foreground, blink or a bright background as
// attribute bit 7, reverse by swapping. In mode 7 the MDA attributes:
// reverse 0x70, underline 0x01, bold 0x08, blink 0x80.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ReadBack {
    uint8_t cells[4000];  // top-left 80 x 25, as page 0 holds them
    uint8_t cursor_row = 0, cursor_col = 0;
};

// Reads the terminal on tty; false when no source can tell.
bool readback_screen(int tty, bool mono, ReadBack* out);

// The text of `display -p '#{cursor_x} #{cursor_y}'` followed by
// `capture-pane -e -p -N` (one line per row, SGR before the cells).
bool readback_parse_tmux(std::string_view text, bool mono, ReadBack* out);

// The contents of /dev/vcsaN: rows, columns, cursor x, cursor y, then a
// character and an attribute per cell.
bool readback_parse_vcsa(const uint8_t* data, std::size_t size, ReadBack* out);

// What a cell reads back as once the renderer has shown it (code 0 is sent
// as a blank; mode 7 shows invisible attributes as plain blanks): cells
// whose shown form equals what was read back keep the run's own value.
uint16_t readback_shown_form(uint8_t ch, uint8_t attr, bool mono);

// Puts the run's own cells back where the terminal shows exactly what they
// would show: what batkit wrote reads back exactly.
void readback_merge(ReadBack* read, const uint8_t* assumed, bool mono);

// The mapping alone, for a source that holds a terminal's cells already
// (the console host's libvterm screen).
struct ReadBackLook {
    int fg = -1, bg = -1;  // PC colour 0-15, -1 the terminal's default
    bool bold = false, blink = false, reverse = false, underline = false;
};
uint8_t readback_code(char32_t c);
int readback_color_of_index(int index);  // an xterm 256-colour index
int readback_color_of_rgb(uint32_t rgb);
uint8_t readback_attribute(const ReadBackLook& look, bool mono);
