// Date and time answers: the DOS clock as errorlevels.
#include "info/option.h"

namespace garnovel {

// The change of base at 2000 makes 1999 answer 99 and 2000 answer 0.
int year_code(int year) { return year >= 2000 ? year - 2000 : year - 1900; }

// Hour 12 is the exception in both halves of the day: noon stays 12 and midnight becomes 24, while
// 11 in the afternoon becomes 23.
int hour_code(const TimeOfDay& time) {
    if (time.afternoon) return time.hour == 12 ? 12 : time.hour + 12;
    return time.hour == 12 ? 24 : time.hour;
}

int answer_day(const char* const*) { return query_date().day; }
int answer_weekday(const char* const*) { return query_date().weekday; }
int answer_month(const char* const*) { return query_date().month; }
int answer_year(const char* const*) { return year_code(query_date().year); }
int answer_hour(const char* const*) { return hour_code(query_time()); }
int answer_minute(const char* const*) { return query_time().minute; }

}  // namespace garnovel
