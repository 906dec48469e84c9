// The information pages: lines about the machine put at the head of the
// message list when their option is read. Each builder replaces the list's
// lines; the user's arguments follow them.
#include <string>

#include "common/query.h"
#include "message/run.h"

namespace velk {

namespace {

constexpr char kTwoSpaces[] = "  ";  // an empty line of a page
constexpr int kEnvironmentLongest = 256;  // longer environment strings are left out

// Once the list holds kMaxMessageLines (30) lines, further ones are dropped silently. Page lines
// and the user's arguments share that room, so a full page leaves none for the arguments.
void lines_add(Plan& plan, std::string line) {
    if (static_cast<int>(plan.lines.size()) < kMaxMessageLines) plan.lines.push_back(std::move(line));
}

// The time must stay the first line and the date the second: clock_page_wait rewrites window rows
// 1 and 2 with fresh texts while the clock runs.
void page_time_date(Plan& plan) {
    const TimeOfDay& time = query_time();
    CalendarDate date = query_date();
    lines_add(plan, info_time_text(time.hour, time.minute, time.second, time.afternoon != 0));
    lines_add(plan, info_date_text(date.month, date.day, date.year));
    lines_add(plan, kTwoSpaces);
}

void page_disk(Plan& plan) {
    int current = query_current_drive();
    std::string drives = "Logical Drives are ";
    for (int drive = 1; drive <= 26; ++drive) {
        if (drive_exists(drive) == 1) {
            // Drives count from 1, so 1 + 64 gives 'A' and 26 + 64 gives 'Z'.
            drives += static_cast<char>(drive + 64);
            drives += ": ";
        }
    }
    // If no drive was found, this takes the blank that ends the label instead, so the string is
    // never empty here.
    drives.pop_back();  // the last space
    plan.result = current;
    std::string free_bytes = "Free Disk Bytes = " + info_number_commas(query_free_bytes());
    lines_add(plan, drives);
    lines_add(plan, "Working Directory = " + query_current_directory());
    lines_add(plan, free_bytes);
    lines_add(plan, kTwoSpaces);
}

void page_environment(Plan& plan) {
    DosVersion version = query_dos_version();
    std::string first = "DOS Version ";
    first += static_cast<char>('0' + version.major);
    first += "." + std::to_string(version.minor);
    lines_add(plan, first);
    lines_add(plan, kTwoSpaces);
    // One allowance for the pieces of all long variables together; variables short enough for a
    // single line don't draw on it.
    int slots_left = kEnvironmentSlots;
    for (const std::string& variable : dos_own_environment()) {
        int length = static_cast<int>(variable.size());
        // Up to 70 characters a variable stays whole, from 71 to 256 it is split, and beyond that
        // it is skipped.
        if (length <= kMaxArgumentLine) {
            lines_add(plan, variable);
        } else if (length <= kEnvironmentLongest) {
            // The split runs once per variable and returns at most slots_left pieces, so the count
            // can't fall below zero. A 100-character variable without break characters becomes
            // pieces of 70 and 30 and uses two slots.
            for (std::string& piece : info_split_pieces(variable, slots_left)) {
                --slots_left;
                lines_add(plan, std::move(piece));
            }
        }
    }
    lines_add(plan, kTwoSpaces);
    plan.pending_result = result_from_dos_version(version.major, version.minor);
}

// Shows the high and low bytes as decimal numbers: 0x030A becomes "3.10".
std::string byte_pair(uint16_t value) {
    return std::to_string(value >> 8) + "." + std::to_string(value & 0xFF);
}

void page_memory(Plan& plan) {
    lines_add(plan, "System Memory Information");
    lines_add(plan, kTwoSpaces);
    lines_add(plan, "Regular Memory: " + std::to_string(query_base_memory()) + " KB");
    lines_add(plan, query_dos_flags() != 0 ? "Dos is Loaded in High Memory Area"
                                           : "Dos is Loaded in Conventional Memory");
    lines_add(plan, "HMA Free Space: " + std::to_string(query_hma_free()) + " Bytes");
    // Without a driver the page ends here, with no closing blank line, and none of the XMS queries
    // below run.
    if (!xms_present()) {
        lines_add(plan, "No XMS Driver(Himem.sys) Currently Loaded!");
        return;
    }
    xms_entry();
    XmsFree free = xms_free();
    XmsVersion version = xms_version();
    lines_add(plan, "XMS Driver Version: " + byte_pair(version.revision));
    lines_add(plan, "VCPI Version Supported: " + byte_pair(version.version));
    lines_add(plan, "Total Extended Memory Available: " + std::to_string(free.total_kb) + " KB");
    lines_add(plan, "Largest Extended Memory Block Available: " + std::to_string(free.largest_kb) + " KB");
    lines_add(plan, kTwoSpaces);
}

void page_equipment(Plan& plan) {
    uint16_t equipment = query_equipment();
    lines_add(plan, "System Equipment List");
    lines_add(plan, kTwoSpaces);
    lines_add(plan, (equipment & 0x0002) != 0 ? "Math Coprocessor Installed" : "No Math CoProcessor Installed");
    lines_add(plan, std::string("Current Dos Boot Drive: ") + static_cast<char>(query_boot_drive() + 64));
    // Bits 6 and 7 hold the number less one: 0 shows as 1, 3 as 4.
    lines_add(plan, "Number of Floppy Drives: " + std::to_string(((equipment >> 6) & 3) + 1));
    lines_add(plan, "Number of RS232 Ports: " + std::to_string((equipment >> 9) & 3));
    lines_add(plan, "Number of LPT Printers Attached: " + std::to_string((equipment >> 14) & 3));
}

struct PageEntry {
    int page_type;
    void (*build)(Plan& plan);
};

// Only page types that put lines at the head of the list stand here; the question and input types
// have no entry.
constexpr PageEntry kPages[] = {
    {kPageTimeDate, page_time_date}, {kPageDisk, page_disk},         {kPageEnvironment, page_environment},
    {kPageMemory, page_memory},      {kPageEquipment, page_equipment},
};

}  // namespace

// The builders only append, so the list must be emptied beforehand, as messages_read does. A type
// without an entry leaves the plan unchanged.
void info_page_build(int page_type, Plan& plan) {
    for (const PageEntry& page : kPages)
        if (page.page_type == page_type) page.build(plan);
}

}  // namespace velk
