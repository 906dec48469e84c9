// File search (function 4Eh): the first directory entry that matches a DOS
// wildcard pattern and whose attributes the search attributes allow.
//
// Host facts as DOS attributes: 0x01 read-only = no write permission for the
// owner, 0x02 hidden = a name beginning with a dot, 0x08 volume label = the
// drive's label in its root, 0x10 directory, 0x20 archive = a regular file.
// Entries are taken in byte order of their names so that a search always
// finds the same one.
#include "platform/dos/dos_file_search.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/machine.h"

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Table matcher: matches[i][j] = pattern from i matches name from j.
bool glob_matches(const std::string& pattern, const std::string& name) {
    std::size_t p = pattern.size(), n = name.size();
    std::vector<std::vector<char>> matches(p + 1, std::vector<char>(n + 1, 0));
    matches[p][n] = 1;
    for (std::size_t i = p; i-- > 0;) {
        for (std::size_t j = n + 1; j-- > 0;) {
            char c = pattern[i];
            bool more = j < n;
            if (c == '*')
                matches[i][j] = matches[i + 1][j] || (more && matches[i][j + 1]);
            else if (c == '?')
                matches[i][j] = (more && matches[i + 1][j + 1]) || ((!more || name[j] == '.') && matches[i + 1][j]);
            else
                matches[i][j] = more && fold(c) == fold(name[j]) && matches[i + 1][j + 1];
        }
    }
    return matches[0][0];
}

// DOS packs the last-write time into two words; years outside 1980-2107 are
// held at the ends of that range.
void pack_time(time_t when, uint16_t* time_word, uint16_t* date_word) {
    struct tm local {};
    localtime_r(&when, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        *time_word = 0;
        *date_word = (1 << 5) | 1;
        return;
    }
    if (year > 2107) {
        *time_word = (23 << 11) | (59 << 5) | 29;
        *date_word = (127 << 9) | (12 << 5) | 31;
        return;
    }
    *time_word = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    *date_word = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

bool entry_from_host(const std::string& dir, const std::string& name, DosFileEntry* entry) {
    std::string host = drive_map_usable_path((dir == "/" ? "/" : dir + "/") + name);
    struct stat info;
    if (stat(host.c_str(), &info) != 0) return false;
    uint8_t attributes = 0;
    // Read-only: the owner's write bit is off, or this user may not write it
    // (a file of another user, a read-only file system).
    if (!(info.st_mode & S_IWUSR) || access(host.c_str(), W_OK) != 0) attributes |= 0x01;
    if (name[0] == '.') attributes |= 0x02;
    if (S_ISDIR(info.st_mode)) attributes |= 0x10;
    if (S_ISREG(info.st_mode)) attributes |= 0x20;
    entry->attributes = attributes;
    entry->size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    pack_time(info.st_mtime, &entry->time, &entry->date);
    entry->written = static_cast<int64_t>(info.st_mtime);
    entry->name = machine_name_from_host(name);
    return true;
}

std::vector<std::string> sorted_names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* listing = opendir(drive_map_usable_path(dir).c_str());
    if (listing == nullptr) return names;
    while (dirent* item = readdir(listing)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// Splits "C:\DOS\*.BAT" into the directory part ("C:\DOS\") and the name
// pattern ("*.BAT"); a lone drive ("C:*.BAT") keeps its colon.
void split_pattern(const std::string& pattern, std::string* dir, std::string* name) {
    std::size_t cut = pattern.find_last_of("/\\");
    if (cut == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
    if (cut == std::string::npos) {
        dir->clear();
        *name = pattern;
        return;
    }
    *dir = pattern.substr(0, cut + 1);
    *name = pattern.substr(cut + 1);
}

}  // namespace

// A DOS name is a name part and an extension, and a wildcard never reaches
// from one into the other: "*" and "?" match within their part only, and a
// pattern without a dot matches only names without an extension, as the
// DOS search does ("AUTO*" does not find AUTOEXEC.BAT; "*.*" finds every
// name). A host name with several dots has its extension after the last
// one, as its short DOS name would.
bool dos_name_matches(const std::string& pattern, const std::string& name) {
    if (pattern.empty()) return false;
    std::size_t pattern_dot = pattern.rfind('.');
    std::size_t name_dot = name.rfind('.');
    std::string pattern_name = pattern.substr(0, pattern_dot);
    std::string pattern_ext = pattern_dot == std::string::npos ? "" : pattern.substr(pattern_dot + 1);
    std::string name_name = name.substr(0, name_dot);
    std::string name_ext = name_dot == std::string::npos ? "" : name.substr(name_dot + 1);
    return glob_matches(pattern_name, name_name) && glob_matches(pattern_ext, name_ext);
}

bool dos_find_first(const char* pattern, uint8_t search_attributes, DosFileEntry* entry) {
    std::string dir_part, name_pattern;
    split_pattern(machine_text_to_host(pattern), &dir_part, &name_pattern);
    if (name_pattern.empty()) return false;
    DrivePath dir;
    if (!drive_map_resolve(dir_part, &dir)) return false;

    // The label lives in the root directory of its drive.
    if ((search_attributes & 0x08) && dir.drive >= 0 && dir.below.empty()) {
        std::string label = volume_label(dir.drive);
        if (!label.empty() && dos_name_matches(name_pattern, label)) {
            *entry = DosFileEntry{0, (1 << 5) | 1, 0, 0x08, machine_text_from_host(label)};
            return true;
        }
    }
    // Hidden, system and directory entries need their bit in the search.
    const uint8_t needs_asking = 0x02 | 0x04 | 0x10;
    // A name without wildcards is looked up as it is first: a directory
    // that may be entered but not listed (execute-only) still finds it.
    if (name_pattern.find_first_of("*?") == std::string::npos) {
        DosFileEntry candidate;
        if (entry_from_host(dir.host, name_pattern, &candidate) && !(candidate.attributes & needs_asking & ~search_attributes)) {
            *entry = candidate;
            return true;
        }
    }
    for (const std::string& name : sorted_names(dir.host)) {
        DosFileEntry candidate;
        if (!dos_name_matches(name_pattern, name) || !entry_from_host(dir.host, name, &candidate)) continue;
        if (candidate.attributes & needs_asking & ~search_attributes) continue;
        *entry = candidate;
        return true;
    }
    return false;
}
