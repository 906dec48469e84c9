// Answers about drives, directories and files: existence, the root
// directory, attributes, the volume label, last-write dates and the room
// to copy a file. Every failure (no such drive, file or directory, a bad
// drive argument) is the answer 0.
#include <cctype>
#include <string>
#include <strings.h>

#include "common/number.h"
#include "info/option.h"

namespace garnovel {

int drive_argument(const char* argument) {
    int number = number_parse(argument);
    if (number == 0) {
        unsigned char first = static_cast<unsigned char>(argument[0]);
        if (first >= 0x80 || !std::isalpha(first)) return 0;
        number = std::toupper(first) - 'A' + 1;
    }
    // A DOS drive letter is A to Z; other numbers name no drive (under DOS
    // they wrapped round to a letter, so 259 would have asked about C).
    return number >= 1 && number <= 26 ? number : 0;
}

int date_compare_code(int64_t written1, int64_t written2) {
    // Two-second steps, as DOS keeps times: floor division, also before 1970.
    int64_t step1 = written1 >= 0 ? written1 / 2 : (written1 - 1) / 2;
    int64_t step2 = written2 >= 0 ? written2 / 2 : (written2 - 1) / 2;
    if (step1 == step2) return 3;
    return step1 < step2 ? 1 : 2;
}

int room_code(uint64_t size, uint64_t free_bytes) { return size + 512 < free_bytes ? 1 : 0; }

namespace {

char drive_letter(int drive) { return static_cast<char>('A' + drive - 1); }

}  // namespace

bool drive_free_bytes(int drive, uint64_t* bytes) {
    int remembered = query_current_drive();
    if (!drive_exists(drive)) return false;
    dos_select_drive(static_cast<uint8_t>(drive - 1));
    *bytes = query_free_bytes();
    dos_select_drive(static_cast<uint8_t>(remembered - 1));
    return true;
}

int answer_root(const char* const*) {
    std::string root = {drive_letter(query_current_drive()), ':', '\\'};
    return strcasecmp(root.c_str(), query_current_directory().c_str()) == 0 ? 1 : 0;
}

int answer_drive_exists(const char* const* arguments) {
    int drive = drive_argument(arguments[0]);
    return drive == 0 ? 0 : drive_exists(drive);
}

int answer_directory_exists(const char* const* arguments) { return directory_exists(arguments[0]); }

int answer_file_exists(const char* const* arguments) {
    FileRecord file;
    find_file(arguments[0], &file);
    return file.found;
}

int answer_read_only(const char* const* arguments) {
    FileRecord file;
    find_file(arguments[0], &file);
    return file.found ? 1 + file.read_only : 0;
}

int answer_archive(const char* const* arguments) {
    FileRecord file;
    find_file(arguments[0], &file);
    return file.found ? 1 + file.archive : 0;
}

int answer_volume(const char* const* arguments) {
    int drive = drive_argument(arguments[0]);
    if (drive == 0) return 0;
    std::string name = {drive_letter(drive), ':', '\\'};
    name += arguments[1];
    FileRecord match;
    find_file(name.c_str(), &match);
    return match.found && match.volume_label ? 1 : 0;
}

int answer_file_dates(const char* const* arguments) {
    FileRecord first, second;
    find_file(arguments[0], &first);
    if (!first.found) return 0;
    find_file(arguments[1], &second);
    if (!second.found) return 0;
    return date_compare_code(first.written, second.written);
}

int answer_room(const char* const* arguments) {
    int drive = drive_argument(arguments[0]);
    if (drive == 0) return 0;
    FileRecord file;
    find_file(arguments[1], &file);
    if (!file.found) return 0;
    uint64_t free_bytes = 0;
    if (!drive_free_bytes(drive, &free_bytes)) return 0;
    return room_code(file.size, free_bytes);
}

}  // namespace garnovel
