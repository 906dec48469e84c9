// The DOS profile: reading the profile variables at start and answering the
// DOS state queries that the host has no equivalent for.
#include "platform/dos/dos_profile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/dos/drive_map.h"
#include "platform/dos/host_services.h"
#include "platform/host/setup_error.h"

namespace {

// At start, environment variables are turned into one process-wide record, and the short query
// functions at the end answer from it. dos_services_start has to run before them, since until then
// they see only the built-in defaults. It clears the record, reads the version and switches, reads
// the further facts for the virtual machine alone, and then hands the drive list and a start
// directory to the drive map. An unset or empty variable keeps its default, while a malformed one
// ends the run through profile_error, so the readers report no failure to their caller.
DosProfile g_profile;

std::string profile_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A malformed profile variable stops the run before anything is drawn.
[[noreturn]] void profile_error(const char* name, const std::string& value, const std::string& reason = "") {
    setup_error(std::string(name) + ": cannot use \"" + value + "\"" + (reason.empty() ? "" : ": ") + reason);
}

// Writes *number only when the whole text was consumed and the value lies within limit; on false
// the caller's variable is unchanged.
bool parse_number(const std::string& text, uint64_t limit, uint64_t* number) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    // Base 0 accepts hex and octal besides decimal: "0x21" gives 33 and "010" gives 8.
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != 0 || text[0] == '-' || value > limit) return false;
    *number = value;
    return true;
}

void read_free_bytes(DosProfile* profile) {
    std::string text = profile_text("BATKIT_FREE");
    if (text.empty()) return;
    uint64_t bytes = 0;
    // A bare number is tried first and covers every drive. "C=1000;D=2000" fails here at the "C"
    // and goes on to the list parser.
    if (parse_number(text, UINT64_MAX, &bytes)) {
        profile->free_all = bytes;
        return;
    }
    std::map<int, std::string> items;
    if (!dos_profile_parse_drive_list(text, &items)) profile_error("BATKIT_FREE", text);
    for (const auto& [drive, value] : items) {
        if (!parse_number(value, UINT64_MAX, &bytes)) profile_error("BATKIT_FREE", text);
        profile->free_by_drive[drive] = bytes;
    }
}

// "none", "TOTAL" or "LARGEST,TOTAL" in KB.
void read_xms(DosProfile* profile) {
    std::string text = profile_text("BATKIT_XMS");
    if (text.empty()) return;
    XmsInfo info{true, 0, 0, 0x0300, 0x0310};
    if (text == "none") {
        // An engaged but default XmsInfo keeps "none" distinct from a variable that was not given,
        // which leaves the optional empty.
        profile->xms = XmsInfo{};
        return;
    }
    std::size_t comma = text.find(',');
    uint64_t largest = 0, total = 0;
    // "1024,4096" gives largest 1024 and total 4096; a lone "4096" is the total and is copied to
    // largest below. The 0xFFFF limit is what keeps the 16-bit casts lossless.
    bool ok = comma == std::string::npos
                  ? parse_number(text, 0xFFFF, &total)
                  : parse_number(text.substr(0, comma), 0xFFFF, &largest) &&
                        parse_number(text.substr(comma + 1), 0xFFFF, &total);
    if (!ok) profile_error("BATKIT_XMS", text);
    if (comma == std::string::npos) largest = total;
    info.largest_free_kb = static_cast<uint16_t>(largest);
    info.total_free_kb = static_cast<uint16_t>(total);
    profile->xms = info;
}

bool read_switch(const char* name) {
    std::string text = profile_text(name);
    if (text.empty() || text == "off") return false;
    if (text == "on") return true;
    // No return follows because profile_error does not come back. The words are matched exactly,
    // so "ON" ends up here.
    profile_error(name, text);
}

void read_virtual_profile(DosProfile* profile) {
    read_free_bytes(profile);
    read_xms(profile);
    std::string equipment = profile_text("BATKIT_EQUIPMENT");
    uint64_t word = 0;
    if (!equipment.empty()) {
        if (!parse_number(equipment, 0xFFFF, &word)) profile_error("BATKIT_EQUIPMENT", equipment);
        profile->equipment = static_cast<uint16_t>(word);
    }
    std::string labels = profile_text("BATKIT_LABELS");
    if (!labels.empty() && !dos_profile_parse_drive_list(labels, &profile->labels))
        profile_error("BATKIT_LABELS", labels);
}

// The process's working directory at any depth (getcwd allocates what the
// path needs, beyond PATH_MAX too). One that no longer exists has no name
// to give: that stops the run with a clear line rather than pretending to
// be in the root.
std::string process_directory() {
    // With a null buffer getcwd returns malloc memory, which is copied into a string and then
    // freed here.
    char* here = getcwd(nullptr, 0);
    if (here == nullptr) {
        if (errno == ENOENT)
            setup_error("the working directory no longer exists (it was removed); change to one that does");
        setup_error(std::string("the working directory cannot be named: ") + std::strerror(errno));
    }
    std::string path = here;
    std::free(here);
    return path;
}

// The working directory the drive map starts from: the process's own, or
// BATKIT_CWD on the virtual machine.
std::string start_directory(bool virtual_machine) {
    std::string cwd = virtual_machine ? profile_text("BATKIT_CWD") : "";
    if (cwd.empty()) return process_directory();
    if (cwd[0] != '/') cwd = process_directory() + "/" + cwd;
    // The drive map finds the start drive by comparing text prefixes, and its existing roots went
    // through realpath as well. A link left unresolved here would not match the root it leads to.
    char* real = realpath(cwd.c_str(), nullptr);
    if (real == nullptr) profile_error("BATKIT_CWD", cwd);
    std::string resolved = real;
    std::free(real);
    return resolved;
}

}  // namespace

DosProfile& dos_profile() { return g_profile; }

bool dos_profile_parse_version(const std::string& text, DosVersion* version) {
    unsigned major = 0;
    char minor_text[4] = {};
    int used = 0;
    // %n is not counted in the result, so 2 means both numbers were read, and used then shows
    // whether text follows them. Up to three minor digits are scanned so that "6.220" is seen as
    // too long instead of being cut to "6.22".
    if (std::sscanf(text.c_str(), "%u.%3[0-9]%n", &major, minor_text, &used) != 2 ||
        static_cast<std::size_t>(used) != text.size() || major > 99 || std::strlen(minor_text) > 2)
        return false;
    unsigned minor = static_cast<unsigned>(std::atoi(minor_text));
    if (std::strlen(minor_text) == 1) minor *= 10;
    *version = {static_cast<uint8_t>(major), static_cast<uint8_t>(minor)};
    return true;
}

bool dos_profile_parse_drive_list(const std::string& text, std::map<int, std::string>* items) {
    std::size_t start = 0;
    // An empty item is skipped, so an empty text or a trailing ";" is still a valid list. A later
    // entry for the same letter replaces the earlier one.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        if (item.size() < 2 || item[1] != '=' || !std::isalpha(static_cast<unsigned char>(item[0])))
            return false;
        (*items)[std::toupper(static_cast<unsigned char>(item[0])) - 'A'] = item.substr(2);
    }
    return true;
}

void dos_services_start(bool virtual_machine) {
    // Starting from a fresh record keeps a repeated start from inheriting earlier settings.
    g_profile = DosProfile{};
    g_profile.virtual_machine = virtual_machine;
    std::string version = profile_text("BATKIT_DOSVER");
    if (!version.empty() && !dos_profile_parse_version(version, &g_profile.version))
        profile_error("BATKIT_DOSVER", version);
    g_profile.verify = read_switch("BATKIT_VERIFY");
    g_profile.break_checking = read_switch("BATKIT_BREAK");
    if (virtual_machine) read_virtual_profile(&g_profile);
    std::string drives = profile_text("BATKIT_DRIVES");
    std::string error;
    if (!drive_map_reset(drives, start_directory(virtual_machine), virtual_machine, &error))
        profile_error("BATKIT_DRIVES", drives, error);
}

DosVersion dos_version() { return g_profile.version; }
bool dos_verify() { return g_profile.verify; }
bool dos_break() { return g_profile.break_checking; }

// DOS 5 and later load high and report the HMA; earlier versions answer 0.
uint8_t dos_flags() { return g_profile.version.major >= 5 ? 0x10 : 0; }

// The boot drive service came with DOS 4; earlier versions answer 0.
uint8_t dos_boot_drive() { return g_profile.version.major >= 4 ? 3 : 0; }
