// DOS and BIOS queries: each one DOS or BIOS service call (or a short
// sequence of them) turned into plain numbers for the callers to encode.
#include "common/query.h"

#include "platform/frame_path.h"

namespace {
// Midnight in 12-hour form, as time_of_day_from gives it for 0:00, so time_of_day() answers a
// valid hour even before the first query_time().
TimeOfDay g_time_of_day{12, 0, 0, 0, 0};
}

// ---------------------------------------------------------------- date and time

BATKIT_FRAME_PATH CalendarDate query_date() {
    DosDateTime now = dos_now();
    return {now.year, now.month, now.day, now.weekday};
}

TimeOfDay time_of_day_from(uint8_t hour24, uint8_t minute, uint8_t second,
                           uint8_t hundredths) {
    TimeOfDay time{hour24, minute, second, hundredths, 0};
    if (hour24 == 0) {
        time.hour = 12;
    } else if (hour24 >= 12) {
        time.afternoon = 1;
        // Noon keeps its 12 and only gets the flag; 13 to 23 come down to 1 to 11.
        if (hour24 > 12) time.hour = static_cast<uint8_t>(hour24 - 12);
    }
    return time;
}

// The answer refers to the shared record, so the next call changes what an earlier caller sees
// through it. Copy the record to compare two times.
BATKIT_FRAME_PATH const TimeOfDay& query_time() {
    DosDateTime now = dos_now();
    g_time_of_day = time_of_day_from(now.hour, now.minute, now.second, now.hundredths);
    return g_time_of_day;
}

const TimeOfDay& time_of_day() { return g_time_of_day; }

// ---------------------------------------------------------------- DOS state

DosVersion query_dos_version() { return dos_version(); }
int query_verify() { return dos_verify() ? 1 : 0; }
int query_break() { return dos_break() ? 1 : 0; }
int query_current_drive() { return dos_current_drive() + 1; }

// Selects the drive and reads back whether it became current. With C current, asking for 5 selects
// 4, reads back 5, then selects 2 to return to C.
int drive_exists(int drive) {
    if (drive < 1 || drive > 26) return 0;
    int remembered = query_current_drive();
    dos_select_drive(static_cast<uint8_t>(drive - 1));
    bool exists = query_current_drive() == drive;
    if (exists) dos_select_drive(static_cast<uint8_t>(remembered - 1));
    return exists ? 1 : 0;
}

// A failed call and a full drive both give 0, so callers can't tell them apart.
uint64_t query_free_bytes() {
    uint64_t bytes = 0;
    return dos_free_bytes(0, &bytes) ? bytes : 0;
}

std::string query_current_directory() {
    std::string path;
    if (!dos_current_directory(0, &path)) return {};
    std::string text;
    text += static_cast<char>('A' + dos_current_drive());
    text += ":\\";
    return text + path;
}

// Tests by really changing to path, then going back to the directory noted first. If that could
// not be read, the noted text is empty and no change back is tried.
int directory_exists(const char* path) {
    std::string remembered = query_current_directory();
    bool changed = dos_change_directory(path);
    if (!remembered.empty()) dos_change_directory(remembered.c_str());
    return changed ? 1 : 0;
}

// ---------------------------------------------------------------- files

void find_file(const char* name, FileRecord* record) {
    DosFileEntry entry;
    // 0x2F adds up read-only, hidden, system, volume label and archive (1 + 2 + 4 + 8 + 0x20); the
    // directory bit 0x10 is left out.
    if (!dos_find_first(name, 0x2F, &entry)) {
        record->found = 0;
        return;
    }
    record->found = 1;
    record->time = entry.time;
    record->date = entry.date;
    record->size = entry.size;
    record->read_only = (entry.attributes & 0x01) ? 1 : 0;
    record->volume_label = (entry.attributes & 0x08) ? 1 : 0;
    record->archive = (entry.attributes & 0x20) ? 1 : 0;
    record->written = entry.written;
}

// ---------------------------------------------------------------- keyboard and display

int query_lock(uint8_t mask) { return (bios_shift_state() & mask) == mask ? 1 : 0; }

VideoMode query_video_mode() { return bios_video_mode(); }

ScreenSize query_screen_size() {
    const uint8_t* bda = bios_data_area();
    // The first byte is the number of the last row, so 24 gives 25 rows. The width is stored low
    // byte first: 0x50, 0x00 gives 80.
    return {bda[0x84] + 1, bda[0x4A] | (bda[0x4B] << 8)};
}

int query_display_type() {
    uint8_t code = bios_display_combination();
    if (code != 0 && code != 0xFF) return code;
    // A BIOS without function 1Ah: the EGA information and switch bytes decide.
    const uint8_t* bda = bios_data_area();
    // Monochrome is decided first; the switches matter only when this bit is clear.
    if (bda[0x87] & 0x02) return 5;
    // Only the low four bits count: 0xF9 gives 9 and so 3, 0xF8 gives 8 and so 4.
    uint8_t switches = bda[0x88] & 0x0F;
    return (switches == 3 || switches == 9) ? 3 : 4;
}

// ---------------------------------------------------------------- memory and equipment

uint16_t query_equipment() { return bios_equipment(); }
uint16_t query_base_memory() { return bios_base_memory_kb(); }
uint8_t query_dos_flags() { return dos_flags(); }
uint8_t query_boot_drive() { return dos_boot_drive(); }
uint16_t query_hma_free() { return dos_hma_free(); }

bool xms_present() { return xms_query().present; }

// Keeps no entry point: xms_free and xms_version make their own query, so neither depends on this
// call coming first.
bool xms_entry() { return xms_query().present; }

XmsFree xms_free() {
    XmsInfo info = xms_query();
    if (!info.present) return {};
    return {info.largest_free_kb, info.total_free_kb};
}

XmsVersion xms_version() {
    XmsInfo info = xms_query();
    if (!info.present) return {};
    return {info.version, info.revision};
}
