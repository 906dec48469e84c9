// VELK, the popup message program: shared declarations of its parts.
//
// One run: read the command line into a Plan (colours, backdrop,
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

#include "message/command_line.h"

namespace velk {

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

}  // namespace velk
