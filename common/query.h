// DOS and BIOS queries: small read-only questions about the machine that
// return plain numbers. Queries that move the current drive or directory
// to find their answer put it back (directory_exists only for the current
// drive). Drive numbers count 1 = A, 2 = B, ...; 0 means no drive.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

// ---------------------------------------------------------------- date and time

struct CalendarDate {
    uint16_t year;    // 1980-2099
    uint8_t month;    // 1-12
    uint8_t day;      // 1-31
    uint8_t weekday;  // 0 = Sunday ... 6 = Saturday
};
CalendarDate query_date();

// The shared time-of-day record: 12-hour clock plus the afternoon flag.
struct TimeOfDay {
    uint8_t hour;        // 1-12
    uint8_t minute;      // 0-59
    uint8_t second;      // 0-59
    uint8_t hundredths;  // 0-99
    uint8_t afternoon;   // 1 from 12:00 to 23:59
};
// Reads the clock into the shared record and answers that record.
const TimeOfDay& query_time();
// The shared record as the last query_time() left it.
const TimeOfDay& time_of_day();
// The 24-hour to 12-hour conversion alone (0 -> 12 am, 12 -> 12 pm, 13 -> 1 pm).
TimeOfDay time_of_day_from(uint8_t hour24, uint8_t minute, uint8_t second,
                           uint8_t hundredths);

// ---------------------------------------------------------------- DOS state

DosVersion query_dos_version();  // 6.22 gives major 6, minor 22
int query_verify();              // 1 verify on, 0 off
int query_break();               // 1 extended Ctrl-Break checking on, 0 off
int query_current_drive();       // 1 = A

// 1 if drive (1 = A) can be made current, else 0; the current drive is unchanged.
int drive_exists(int drive);

// Free bytes of the current drive (64-bit); 0 for an invalid drive.
uint64_t query_free_bytes();

// The current directory of the current drive as C:\DOS\UTIL ("C:\" for the
// root); empty on failure. Host paths are never cut short.
std::string query_current_directory();

// 1 if the current directory can be changed to path. Only the current
// drive's directory is put back afterwards.
int directory_exists(const char* path);

// ---------------------------------------------------------------- files

struct FileRecord {
    uint8_t found = 0;         // 1 when the last search matched
    uint16_t time = 0;         // hour * 2048 + minute * 32 + second / 2
    uint16_t date = 0;         // (year - 1980) * 512 + month * 32 + day
    uint64_t size = 0;         // bytes
    uint8_t read_only = 0;     // attribute 0x01
    uint8_t volume_label = 0;  // attribute 0x08
    uint8_t archive = 0;       // attribute 0x20
    int64_t written = 0;       // last write, seconds since 1970 UTC (the true order of two files)
};
// First match of name (wildcards, drive and path allowed) with the search
// attributes 0x2F, so directories are never found. On a match fills record
// and sets found = 1; otherwise sets found = 0 and leaves the rest alone.
void find_file(const char* name, FileRecord* record);

// ---------------------------------------------------------------- keyboard and display

// 1 if every bit of mask is set in the shift state: 0x10 Scroll, 0x20 Num, 0x40 Caps.
int query_lock(uint8_t mask);

VideoMode query_video_mode();  // mode, text columns, active page

struct ScreenSize {
    int rows;     // byte 0040:0084 + 1
    int columns;  // word 0040:004A
};
ScreenSize query_screen_size();

// Display combination code: 1 MDA, 2 CGA, 4 EGA colour, 5 EGA mono,
// 7 VGA mono, 8 VGA colour (others passed on); falls back to the EGA bytes.
int query_display_type();

// ---------------------------------------------------------------- memory and equipment

// Equipment word: bit 0 floppies, bit 1 coprocessor, bits 6-7 floppies - 1,
// bits 9-11 serial ports, bits 14-15 printers.
uint16_t query_equipment();
uint16_t query_base_memory();   // conventional memory in KB
uint8_t query_dos_flags();      // DH of DOS 33h/06h; 0x10 = DOS in the HMA
uint8_t query_boot_drive();     // 1 = A
uint16_t query_hma_free();      // free bytes in the high memory area

bool xms_present();             // an XMS driver is loaded

// Locates the XMS driver's entry point for xms_free and xms_version;
// false when there is no driver.
bool xms_entry();

struct XmsFree {
    uint16_t largest_kb = 0;  // largest free block
    uint16_t total_kb = 0;    // all free extended memory
};
XmsFree xms_free();           // zeros without a driver

struct XmsVersion {
    uint16_t version = 0;   // high byte major, low byte minor
    uint16_t revision = 0;  // driver revision, same form
};
XmsVersion xms_version();     // zeros without a driver
