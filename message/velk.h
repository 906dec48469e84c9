// VELK, the popup message program: shared declarations of its parts.
//
// One run: read the command line into a MessagePlan (colours, backdrop,
// message lines, prompt kind, page type), draw the backdrop and the window,
// wait by page type, end with the errorlevel. The plan and the layout are
// pure results of their inputs so that tests can compute them alone; the
// drawing and waiting parts act on the screen of the run.
//
// Screen positions are (row, column) from the top-left cell; window-relative
// positions count from the frame's top-left corner, as common/window.h does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


constexpr int kMaxMessageLines = 30;    // lines in the message list
constexpr int kMaxArgumentLine = 70;    // characters of a line taken from an argument
constexpr int kPromptWidth = 13;        // "Press Any Key"

// Prompt kind: what the window asks below its lines.
enum PromptKind { kPromptKey = 0, kPromptYesNo = 1, kPromptText = 2, kPromptNumber = 3 };

// Page type: the routine that runs once the window is drawn (3 is unused;
// any value outside 1-11 waits like a plain message).
enum PageType {
    kPagePlain = 0,
    kPageTimeDate = 1,
    kPageDisk = 2,
    kPageEnvironment = 4,
    kPageAsk = 5,
    kPageInput = 6,
    kPageErrorlevel = 7,
    kPageEquipment = 8,
    kPageTimedAsk = 9,
    kPageShortAsk = 10,
    kPageMemory = 11,
};

enum class PlanAction {
    kDraw,            // draw the window and wait
    kHelp,            // usage pages
    kColorChart,      // colour chart
    kArgumentFile,    // the single argument names an argument file
    kColorArgsError,  // "+" form with fewer than four arguments
};

// What the command line asks for.
struct MessagePlan {
    PlanAction action = PlanAction::kDraw;
    uint16_t backdrop_attr = 0;  // low byte drawn (a fill number above 255 adds its high byte)
    uint16_t window_attr = 0;
    uint16_t text_attr = 0;
    bool backdrop_is_text = false;
    std::string backdrop_text;
    uint16_t fill_char = 0;      // low byte the character, high byte ORed into the attribute
    std::vector<std::string> lines;
    int prompt_kind = kPromptKey;
    int page_type = kPagePlain;
    int result = 0;              // errorlevel a page sets when it is built ("/dsk")
    int pending_result = 0;      // errorlevel "/env" sets after its key
};

// Builds the lines of an information page into plan.lines (which it
// replaces) and sets what the page decides; called when its option is read.
using PageBuilder = void (*)(int page_type, MessagePlan& plan);

// ---- command_line.cpp

// Steps 1-3 of telling the forms apart: the help and chart switches, the
// argument-file form, then the colour and backdrop forms. argv[0] is the
// program name; arguments past argc read as empty texts.
MessagePlan command_line_analyse(int argc, const char* const* argv, uint16_t segment,
                                 PageBuilder build_page);

// The forms of an argument list (also one loaded from an argument file).
MessagePlan command_line_analyse_forms(int argc, const char* const* argv, uint16_t segment,
                                       PageBuilder build_page);

// ---- layout.cpp

struct MessageLayout {
    int width;   // W = right - left
    int height;  // H = bottom - top
    int top, left, bottom, right;
    bool fits;   // bottom <= 23 and right <= 76
};

MessageLayout layout_compute(int longest_line, int line_count, int prompt_kind);
MessageLayout layout_for_lines(const std::vector<std::string>& lines, int prompt_kind);

// Window column that centres a text of `length` characters in width W.
int layout_center_column(int width, int length);

// ---- result.cpp: errorlevels that answers turn into

// "/erl": decimal value of the typed digits, limited to 0-255.
int result_from_number(const char* typed);
// "/td": hour on the 12-hour clock and the afternoon flag to 1-24.
int result_from_hour(int hour12, bool afternoon);
// "/env": major * 10 + minor / 10.
int result_from_dos_version(int major, int minor);
// Yes/no questions: 1 for y/Y, 0 for n/N, -1 for any other key.
int result_from_answer(uint16_t key);

// ---- info_text.cpp: texts of the information pages

// " 9:05:03pm": hour with a space before one digit, minute and second in two.
std::string info_time_text(int hour12, int minute, int second, bool afternoon);
// "03/15/1994".
std::string info_date_text(int month, int day, int year);
// 1234567 as "1,234,567".
std::string info_number_commas(uint64_t value);

constexpr int kEnvironmentSlots = 8;       // long-string pieces per "/env" page
constexpr int kEnvironmentPieceRoom = 72;  // characters a slot holds with its zero

// Splits a long environment string into pieces of at most 71 characters,
// breaking after a space, ":", ";" or "\" among positions 55-70 of the
// piece where one stands there. Makes at most `slots_left` pieces.
std::vector<std::string> info_split_pieces(const std::string& text, int slots_left);

// ---- input_field.cpp: editing in the one-line input fields

struct InputField {
    int first_column;  // screen column of the first typed character
    int limit;         // first column not usable (the right marker stands there)
    char lowest, highest;  // characters accepted
    char buffer[65];   // the typed text, ended by a zero when the field ends
    int column;        // where the next character goes
    int position;      // index into buffer
};

enum class InputStep { kGoOn, kDone, kAborted };

// What a key does to the field, for the screen to follow.
struct InputEffect {
    InputStep step = InputStep::kGoOn;
    bool bell = false;
    int put_column = -1;   // a cell to write (-1: none) ...
    char put_char = ' ';   // ... with this character
    int space_column = -1; // a space to write after it (-1: none)
    int cursor_column = -1;  // where the cursor goes (-1: stays)
};

InputField input_field_text();    // "/npt": columns 8-71, space to "}"
InputField input_field_number();  // "/erl": columns 39-41, digits
InputEffect input_field_key(InputField& field, uint16_t key);
