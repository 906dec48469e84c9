// The date and time texts of the status row.
#pragma once

#include <string>

namespace torquine {

// " 9:05:07 am": 12-hour clock, hour with a blank before one digit.
std::string clock_time_text(int hour12, int minute, int second, bool afternoon);
// "03/07/1994".
std::string clock_date_text(int month, int day, int year);

}  // namespace torquine
