// The machine: the PC services the programs and common/ are built on.
//
// Everything above the platform line sees only this header. It offers what a
// DOS program of the period had: text video memory, the BIOS data area, BIOS
// video/keyboard/timer services, the DOS console and a handful of DOS queries.
// Two backends supply it: platform/terminal (a real POSIX terminal) and
// platform/virtual (a deterministic PC in memory for tests and automation).
//
// Conventions: rows and columns count from 0 at the top-left; a cell is two
// bytes, character then attribute; times are microseconds of emulated time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- lifetime

// Builds the backend chosen by BATKIT_MACHINE (terminal unless "virtual"),
// loads the screen state and installs the exit and signal handlers.
// Call once, first thing in main().
void machine_start(int argc, char** argv);

// machine_start for a program that answers questions and draws only when it
// clears the whole screen (garnovel): the terminal is neither read back nor
// asked where its cursor is, so an answer sends the terminal no byte and
// costs no round trip; the run starts from the saved screen state.
void machine_start_quiet(int argc, char** argv);

// For a program whose answers go to standard output when no hand-off file
// is named (the variables it sets, as `$(velk ...)` captures them): its
// bells ring the terminal instead. Call before the first bell (the quiet
// start says it already).
void machine_answers_on_stdout();

// Ends the run: presents the last frame, saves the screen state, writes the
// report and the environment hand-off, restores the terminal, and exits with
// the low 8 bits of status. Every way out of a program goes through here.
[[noreturn]] void machine_exit(int status);

// Ctrl+C ends a program the way its own ending leaves the screen: the
// machine calls `ending` (which must not wait for keys), presents, restores
// the terminal and ends the process by the interrupt signal itself, so that
// a running script stops. nullptr: the screen is left as it stands.
void machine_on_interrupt(void (*ending)());

// For a program that reads Ctrl+C as a key (the menu): while on, the
// terminal delivers Ctrl+C as the key word 0x2E03 instead of interrupting.
void machine_ctrl_c_as_key(bool on);

// Name of the running program (argv[0] without its directory), for messages.
const char* machine_program_name();

// ---------------------------------------------------------------- video memory

constexpr uint16_t kColorSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr std::size_t kSegmentBytes = 0x10000;
constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr std::size_t kPageBytes = kScreenRows * kScreenCols * 2;  // 4000

// The 64 KiB buffer behind a text segment (0xB800 or 0xB000). Any 16-bit
// offset is inside it; only the first 4000 bytes of page 0 are shown.
// Other segments answer nullptr. A caller that touches only the bytes
// below `end` says so: the cells past the first page that a mode set
// blanked are then not laid out for it.
uint8_t* video_memory(uint16_t segment, std::size_t end = kSegmentBytes);

// Tells the machine which bytes of a text segment were just stored. The
// terminal paints a written cell of page 0 even when it holds what the run
// assumed was there, and leaves cells never written as the terminal shows
// them. Every store into video memory is followed by this call: the
// terminal looks for what changed only in the rows it names.
void video_mark_written(uint16_t segment, uint16_t offset, std::size_t bytes);
// The same for `count` cells one under the other from offset (a row is 160
// bytes): a column stored at once, marked in one call.
void video_mark_written_column(uint16_t segment, uint16_t offset, int count);

// The 256-byte BIOS data area at 0040:0000, and the offsets of its fields.
uint8_t* bios_data_area();
constexpr int kBdaShiftState = 0x17;   // byte: 0x10 Scroll, 0x20 Num, 0x40 Caps
constexpr int kBdaMode = 0x49;         // byte: video mode
constexpr int kBdaColumns = 0x4A;      // word: text columns
constexpr int kBdaCursorCol = 0x50;    // byte: cursor column of page 0
constexpr int kBdaCursorRow = 0x51;    // byte: cursor row of page 0
constexpr int kBdaCursorEnd = 0x60;    // byte: cursor shape, end scan line
constexpr int kBdaCursorStart = 0x61;  // byte: cursor shape, start scan line (bit 5 hides)
constexpr int kBdaActivePage = 0x62;   // byte: active display page
constexpr int kBdaTicks = 0x6C;        // dword: timer ticks since midnight
constexpr int kBdaRowsLess1 = 0x84;    // byte: text rows - 1
constexpr int kBdaEgaInfo = 0x87;      // byte: EGA information (bit 1: monochrome)
constexpr int kBdaEgaSwitches = 0x88;  // byte: EGA switches

// ---------------------------------------------------------------- BIOS video

struct VideoMode {
    uint8_t mode;     // 3 colour text, 7 monochrome text, ...
    uint8_t columns;  // 80 or 40
    uint8_t page;     // active display page
};

VideoMode bios_video_mode();              // INT 10h function 0Fh
void bios_video_set_mode(uint8_t mode);   // INT 10h function 00h: clears, page 0, blink on

struct CursorState {
    uint8_t row, col;
    uint8_t start, end;  // scan lines; bit 5 (0x20) of start hides the cursor
};
CursorState bios_cursor();                                  // INT 10h function 03h, page 0
void bios_cursor_set_shape(uint8_t start, uint8_t end);     // function 01h
void bios_cursor_set_position(uint8_t row, uint8_t col);    // function 02h, page 0

// INT 10h functions 06h (up) and 07h (down): scroll the window by lines
// (0 = clear it), filling new lines with blanks in attr.
void bios_scroll_up(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
void bios_scroll_down(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                      uint8_t bottom, uint8_t right);

// INT 10h function 1Ah: display combination code (8 = VGA colour, 7 = VGA mono).
uint8_t bios_display_combination();

// Attribute controller: bit 7 of an attribute blinks (true) or brightens the
// background (false). Mode set turns blinking back on.
void video_set_blink(bool enabled);
bool video_blink();

// ---------------------------------------------------------------- keyboard

// Key words are the BIOS ones: scan code high, character low.
constexpr uint16_t kKeyEsc = 0x011B;
constexpr uint16_t kKeyEnter = 0x1C0D;
constexpr uint16_t kKeyBackspace = 0x0E08;
constexpr uint16_t kKeyTab = 0x0F09;
constexpr uint16_t kKeySpace = 0x3920;
constexpr uint16_t kKeyUp = 0x4800;
constexpr uint16_t kKeyDown = 0x5000;
constexpr uint16_t kKeyLeft = 0x4B00;
constexpr uint16_t kKeyRight = 0x4D00;
constexpr uint16_t kKeyHome = 0x4700;
constexpr uint16_t kKeyEnd = 0x4F00;
constexpr uint16_t kKeyPgUp = 0x4900;
constexpr uint16_t kKeyPgDn = 0x5100;
constexpr uint16_t kKeyIns = 0x5200;
constexpr uint16_t kKeyDel = 0x5300;
constexpr uint16_t kKeyF1 = 0x3B00;   // F1-F10 are 0x3B00-0x4400 in order
constexpr uint16_t kKeyF10 = 0x4400;
constexpr uint16_t kKeyF11 = 0x8500;
constexpr uint16_t kKeyF12 = 0x8600;
constexpr uint16_t kKeyCtrlC = 0x2E03;
constexpr uint16_t kKeyCtrlS = 0x1F13;
constexpr uint16_t key_word_f(int n) {  // F1..F12
    return n <= 10 ? static_cast<uint16_t>(kKeyF1 + (n - 1) * 0x100) : static_cast<uint16_t>(kKeyF11 + (n - 11) * 0x100);
}

bool bios_key_ready();        // INT 16h function 01h: a key is waiting (a key look)
uint16_t bios_key_read();     // INT 16h function 00h: waits for a key, removes it
uint8_t bios_shift_state();   // INT 16h function 02h: 0x10 Scroll, 0x20 Num, 0x40 Caps

// The waiting service: the idle loop "look for a key; if none, wait step_us"
// run up to `steps` times, answered as soon as a key is waiting (the key
// stays in the buffer for bios_key_read). Answers the number of whole steps
// waited before the look that found the key, or `steps` when none came.
// Emulated time and key looks are exactly those of the polling loop; the
// terminal backend sleeps in poll() meanwhile, so waiting costs no CPU and a
// key that arrives mid-step is taken at once.
uint32_t key_wait_steps(uint32_t steps, uint32_t step_us);

// The wait of a loop that draws between its key looks: like bios_wait_us,
// the emulated clock moves the whole `us` and no key is looked for, but on
// the terminal a key that arrives meanwhile ends the real wait at once, so
// the loop's next look takes it without delay.
void bios_wait_us_or_key(uint32_t us);

// ---------------------------------------------------------------- time

// INT 15h function 86h: waits that many microseconds of emulated time.
void bios_wait_us(uint32_t us);

// Charges the time a period PC needed for some work (a BIOS call, a screen
// operation), so that effects without waits still animate at a period pace.
void machine_charge_us(uint32_t us);

// Emulated microseconds since the run started.
uint64_t clock_now_us();

// BIOS tick count (18.2 Hz since midnight), as at 0040:006C.
uint32_t bios_ticks();

struct DosDateTime {
    uint16_t year;      // 1980-2099
    uint8_t month;      // 1-12
    uint8_t day;        // 1-31
    uint8_t weekday;    // 0 = Sunday
    uint8_t hour;       // 0-23
    uint8_t minute, second, hundredths;
};
DosDateTime dos_now();  // INT 21h functions 2Ah and 2Ch

// ---------------------------------------------------------------- console

// DOS handle 2: text goes into video memory at the cursor with teletype
// rules (CR, LF as CR LF, BS, BEL, tab stops of 8, wrap, scroll).
void console_write(const char* text, std::size_t length);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// DOS handle 1. Bells go to standard output, so that redirecting it
// silences them, except for a program whose standard output carries its
// answer (machine_answers_on_stdout, no hand-off file, standard output not
// the terminal): they ring the terminal then, and without one nothing.
// Every bell is recorded in the virtual PC's report ("bells"). Other text
// goes to the file or pipe, or onto the screen when standard output is the
// terminal.
void stdout_write(const char* text, std::size_t length);

// Sends the current screen to the display now (frames are also presented at
// emulated-time frame boundaries and before every key wait and exit).
void machine_present();

// The run is about to wait for a key. Its first wait saves the screen the
// run started from, where the screen file does not hold it yet: a run that
// ends showing that screen again (a question whose popup is gone) then has
// nothing to save between the key and its end.
void machine_waiting_for_key();

// ---------------------------------------------------------------- DOS services
// Drives map to host directories (C: is / unless BATKIT_DRIVES says
// otherwise); drive numbers here count from 0 = A as DOS registers do.

struct DosVersion {
    uint8_t major, minor;  // 6.22 reports 6 and 22
};
DosVersion dos_version();         // INT 21h function 30h
bool dos_verify();                // function 54h
bool dos_break();                 // function 33h/00h
uint8_t dos_flags();              // function 33h/06h, DH (0x10 = DOS in HMA)
uint8_t dos_boot_drive();         // function 33h/05h, 1 = A

uint8_t dos_current_drive();              // function 19h, 0 = A
void dos_select_drive(uint8_t drive);     // function 0Eh; unknown drives are ignored

// Free bytes of a drive (0 = current, 1 = A), 64-bit; false for an invalid drive.
bool dos_free_bytes(uint8_t drive, uint64_t* bytes);

// Function 47h: current directory of a drive (0 = current, 1 = A) without
// drive and leading backslash ("HOME\USER"); false for an invalid drive.
bool dos_current_directory(uint8_t drive, std::string* path);

// Function 3Bh: change the current directory (DOS or host style path).
bool dos_change_directory(const char* path);

struct DosFileEntry {
    uint16_t time;      // hour * 2048 + minute * 32 + second / 2
    uint16_t date;      // (year - 1980) * 512 + month * 32 + day
    uint64_t size;
    uint8_t attributes; // 0x01 read-only, 0x02 hidden, 0x08 volume, 0x10 dir, 0x20 archive
    std::string name;
    // The last write as the host keeps it, seconds since 1970 UTC: the
    // packed local date and time repeat an hour when daylight saving time
    // ends, so comparisons of two files use this.
    int64_t written = 0;
};
// Function 4Eh: first entry matching the pattern (DOS wildcards, names
// compared without regard to case) whose attributes fit the search attributes.
bool dos_find_first(const char* pattern, uint8_t search_attributes, DosFileEntry* entry);

// DOS files (INT 21h functions 3Dh, 3Fh, 42h, 3Eh), read-only. The path may
// be DOS style (C:\MENUS\M.TXT, \TMP\X, C:m.txt) or host style,
// in code page 437 as the program's arguments are; names are found without
// regard to case through the drive map. Only regular files open: a
// directory, FIFO or device answers -1, never blocks.
int dos_file_open(const char* path);                               // handle, or -1
long dos_file_read(int handle, void* buffer, std::size_t bytes);   // bytes read, 0 at end, -1 error
bool dos_file_seek(int handle, uint64_t offset);                   // from the start of the file
uint64_t dos_file_size(int handle);
void dos_file_close(int handle);

// ---------------------------------------------------------------- mouse driver
// INT 33h. Positions are in driver units (a text cell is 8 x 8); buttons
// bit 0 left, 1 right, 2 middle. Call reset first; the others only when it
// answered a driver. BATKIT_MOUSE=none removes the driver.
int mouse_driver_reset();                                          // buttons, or -1: no driver
void mouse_driver_show();                                          // function 1 (undoes one hide)
void mouse_driver_hide();                                          // function 2
uint16_t mouse_driver_state(uint16_t* x, uint16_t* y);             // function 3: buttons
void mouse_driver_move(uint16_t x, uint16_t y);                    // function 4
void mouse_driver_text_pointer(uint16_t type, uint16_t screen_mask, uint16_t pointer_mask);  // 0Ah

// ---------------------------------------------------------------- sound kit
// The sound-effect kit: a queue of notes that its timer interrupt plays on
// the PC speaker while the program goes on drawing. On the host the notes
// are square waves from an audio thread (the sound server or ALSA); the
// device is opened by sound_start and released by sound_stop, which the
// machine also calls on every way out. BATKIT_SOUND=off: no device (start
// answers 4); BATKIT_SOUND=wav:FILE renders the sound into a WAV file in
// emulated time; BATKIT_SOUND=alsa:DEVICE names another ALSA device (on the
// terminal). The virtual PC logs every note in the report ("sound").

constexpr int kSoundStarted = 0;
constexpr int kSoundAlreadyStarted = 1;
constexpr int kSoundNoDevice = 4;  // the kit's "no memory for the queue"

// Starts the kit with a queue of queue_bytes / 4 places and ticks at
// 18.2 Hz * 2^(3 - rate) (rate 0-3: 145.6, 72.8, 36.4 or 18.2 Hz).
// Answers kSoundStarted, kSoundAlreadyStarted or kSoundNoDevice.
int sound_start(uint16_t queue_bytes, uint8_t rate);

// Silences the speaker, frees the queue and releases the device; nothing
// when the kit is not started.
void sound_stop();

// Appends a note (0 Hz: a rest) of `ticks` kit ticks; 0 ticks holds it
// until the next note is queued or the queue is emptied. Frequencies below
// 19 Hz play the lowest pitch the timer makes. Returns at once; nothing
// without a started kit or when the queue has no room.
void sound_note(uint16_t hz, uint16_t ticks);

// Appends `count` one-tick notes start_hz, start_hz + step_hz, ... played
// `repeats` times as one run; it takes count + 2 places of the queue.
void sound_sweep(uint16_t start_hz, int16_t step_hz, uint16_t count, uint16_t repeats);

// Drops the notes not yet played; the speaker falls silent at the next tick.
void sound_empty();

// ---------------------------------------------------------------- child programs
// Runs a DOS command text through the command interpreter and waits for it:
// COMSPEC with "/c" and the text where COMSPEC is set, else the host shell
// with the fixed DOS command texts mapped to host programs (BATKIT_CMD_<NAME>
// replaces one). The terminal is the child's meanwhile and the screen is
// repainted after it. Answers 1 when an interpreter could be started, 0
// when none could. The virtual machine records the text and runs nothing.
int run_dos_command(const char* command);
// BATKIT_HOTKEYS: true when unset, empty or "on"; false for "off" (the
// function keys that would start a child program are then plain keys).
// Any other value is a set-up error (status 125), found by machine_start.
bool machine_hot_keys_on();
// ---------------------------------------------------------------- printer

// INT 5, print screen: the text of page 0 (UTF-8, 25 lines, trailing blanks
// dropped) is appended to the file named by BATKIT_PRN, else handed to the
// printer spool (lp, then lpr). The virtual PC also records each print-out
// in the report ("printer") and never spools. A print-out that cannot go
// anywhere is told on the real standard error at exit, never dropped.
void bios_print_screen();

// ---------------------------------------------------------------- BIOS and driver queries

uint16_t bios_equipment();        // INT 11h equipment word
uint16_t bios_base_memory_kb();   // INT 12h
uint16_t dos_hma_free();          // INT 2Fh AX=4A01h, BX

struct XmsInfo {
    bool present;
    uint16_t largest_free_kb, total_free_kb;
    uint16_t version, revision;   // high byte major, low byte minor
};
XmsInfo xms_query();

// ---------------------------------------------------------------- parent environment
// The block of NAME=value strings of the calling shell, edited in place as
// under DOS. Its size is fixed; what a run changes in it is handed back to
// the shell at exit (BATKIT_ENVFILE). Without a hand-off file there is no
// parent environment: the call answers nullptr.
struct EnvironmentBlock {
    uint8_t* bytes;
    uint16_t size;  // bytes, a multiple of 16
};
EnvironmentBlock* dos_parent_environment();

// A variable the program would set in the parent environment when there is
// none (no hand-off file): its value is not lost. At exit the values are
// written to standard output, one line each, when that is not the terminal
// (`name=$(velk /npt "Name?")`); otherwise a note says how to get them.
void environment_hand_out(const char* name, const char* value);

// The program's own environment copy as NAME=value strings, in order.
const std::vector<std::string>& dos_own_environment();

// ---------------------------------------------------------------- host text

// Text from the host (UTF-8) as the PC's code page 437; characters the code
// page lacks become the stand-in "¿" (0xA8), never a DOS wildcard. Text
// that is not valid UTF-8 is taken as CP437 bytes already. machine_start()
// converts the program's arguments this way and remembers the host form of
// each that lost characters, which machine_text_to_host gives back.
std::string machine_text_from_host(const std::string& text);

// A host name (a file or directory) as PC text that leads back to exactly
// that name: a character the code page lacks, and "■" itself, are spelt
// "■" (0xFE), its code point in upper-case hex, ";" (中 is "■4E2D;").
std::string machine_name_from_host(const std::string& text);

// PC text (code page 437) as UTF-8 for the host: the argument a lossy PC
// text came from, else byte by byte with "■HHHH;" read back as U+HHHH.
std::string machine_text_to_host(const std::string& text);
