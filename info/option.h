// GARNOVEL's options: one question each, answered as a 16-bit result whose
// low 8 bits become the errorlevel. The table holds, for every option, its
// name, the number of arguments it takes and the routine that answers it;
// the dispatcher tries the options for one argument count in table order.
//
// The answers live in files by subject: clock_answers.cpp (date and time),
// machine_answers.cpp (DOS state, display, keyboard locks, mouse),
// file_answers.cpp (drives, directories, files, labels, dates, room),
// environment_answers.cpp (DIR, INFO and the environment itself).
#pragma once

#include <cstdint>
#include <span>

#include "common/query.h"

namespace garnovel {

// Answers the option from its arguments (as many as the option takes).
using Answer = int (*)(const char* const* arguments);

struct InfoOption {
    const char* name;    // "/day", compared without regard to letter case
    int argument_count;  // 0, 1 or 2
    Answer answer;
};

// Every option, those without arguments first, each group in the order the
// dispatcher tries them.
std::span<const InfoOption> info_options();

// ---- clock_answers.cpp
int answer_day(const char* const*);
int answer_weekday(const char* const*);
int answer_month(const char* const*);
int answer_year(const char* const*);
int answer_hour(const char* const*);
int answer_minute(const char* const*);

// Year as two digits of its century: 1993 -> 93, 2005 -> 5.
int year_code(int year);
// Hour on the 24-hour clock from the 12-hour record, except that the hour
// after midnight is 24 (00:10 -> 24, 12:10 -> 12, 13:10 -> 13).
int hour_code(const TimeOfDay& time);

// ---- machine_answers.cpp
int answer_dos_version(const char* const*);
int answer_current_drive(const char* const*);
int answer_mouse(const char* const*);
int answer_display(const char* const*);
int answer_video_mode(const char* const*);
int answer_video_page(const char* const*);
int answer_columns(const char* const*);
int answer_rows(const char* const*);
int answer_break(const char* const*);
int answer_verify(const char* const*);
int answer_scroll_lock(const char* const*);
int answer_num_lock(const char* const*);
int answer_caps_lock(const char* const*);

// major * 10 + minor / 10: 6.22 -> 62, 3.30 -> 33, 5.0 -> 50.
int dos_version_code(DosVersion version);

// ---- file_answers.cpp
int answer_root(const char* const*);
int answer_drive_exists(const char* const*);
int answer_directory_exists(const char* const*);
int answer_file_exists(const char* const*);
int answer_read_only(const char* const*);
int answer_archive(const char* const*);
int answer_volume(const char* const*);
int answer_file_dates(const char* const*);
int answer_room(const char* const*);

// The drive an argument names (1 = A): a non-zero number as it reads, else
// the letter it begins with (C, c and C: all give 3), else 0. Numbers that
// name no drive letter (below 1, above 26) give 0 too.
int drive_argument(const char* argument);

// Free bytes of a drive (1 = A): the drive is selected as drive_exists
// selects it, asked, and the current drive put back. False when it cannot
// be selected.
bool drive_free_bytes(int drive, uint64_t* bytes);

// "/fdc" from the two files' true last-write times (seconds since 1970 UTC)
// in DOS's two-second steps: 1 first older, 2 first newer, 3 the same step.
// Not from the packed local words: those repeat an hour when daylight
// saving time ends.
int date_compare_code(int64_t written1, int64_t written2);

// "/room": 1 when size + 512 < free bytes.
int room_code(uint64_t size, uint64_t free_bytes);

// ---- environment_answers.cpp
int answer_directory(const char* const*);
int answer_free_bytes(const char* const*);
int answer_file_size(const char* const*);
int answer_in_environment(const char* const*);
int answer_in_path(const char* const*);
int answer_environment_size(const char* const*);
int answer_environment_free(const char* const*);

// Puts "NAME=value" into the parent environment when it has room for it
// (its length + 3 bytes); 1 when it was written, 0 when there is no parent
// environment (the value is then handed over another way) or no room.
int environment_write(const char* assignment);

// "/fenv": (size - used) / 16 rounded toward minus infinity.
int environment_free_paragraphs(int size, int used);

}  // namespace garnovel
