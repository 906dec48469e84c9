// The date and time texts of the status row. They are made at every clock
// tick, so their digits are written here rather than through snprintf,
// whose code is the largest a tick would otherwise run.
#include "menu/clock_text.h"

#include "platform/frame_path.h"

namespace torquine {

namespace {

// Writes the last `width` decimal digits of value at `at`; with `pad`, the
// leading zeros but the last digit as blanks instead.
void put_digits(char* at, int width, int value, bool pad = false) {
    unsigned rest = static_cast<unsigned>(value);
    for (int i = width - 1; i >= 0; --i, rest /= 10) at[i] = static_cast<char>('0' + rest % 10);
    for (int i = 0; pad && i < width - 1 && at[i] == '0'; ++i) at[i] = ' ';
}

}  // namespace

BATKIT_FRAME_PATH std::string clock_time_text(int hour12, int minute, int second, bool afternoon) {
    char text[] = "hh:mm:ss xm";
    put_digits(text, 2, hour12, true);
    put_digits(text + 3, 2, minute);
    put_digits(text + 6, 2, second);
    text[9] = afternoon ? 'p' : 'a';
    return text;
}

BATKIT_FRAME_PATH std::string clock_date_text(int month, int day, int year) {
    char text[] = "mm/dd/yyyy";
    put_digits(text, 2, month);
    put_digits(text + 3, 2, day);
    put_digits(text + 6, 4, year);
    return text;
}

}  // namespace torquine
