// The date and time texts of the status row.
#include <cstdio>

#include "menu/clock_text.h"

namespace torquine {

std::string clock_time_text(int hour12, int minute, int second, bool afternoon) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d %cm", hour12 % 100, minute % 100, second % 100,
                  afternoon ? 'p' : 'a');
    return text;
}

std::string clock_date_text(int month, int day, int year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month % 100, day % 100, year % 10000);
    return text;
}

}  // namespace torquine
