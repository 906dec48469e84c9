// The DOS profile of one run: what the host has no equivalent for (version,
// switches, boot drive) and, on the virtual machine, the facts that tests
// set instead of the host's (free space, equipment, XMS, volume labels).
//
// Variables: BATKIT_DOSVER ("6.22", "5.0", "3.30"), BATKIT_VERIFY and
// BATKIT_BREAK ("on"/"off"), BATKIT_DRIVES (drive_map.h); on the virtual
// machine also BATKIT_CWD, BATKIT_FREE, BATKIT_EQUIPMENT, BATKIT_XMS and
// BATKIT_LABELS. docs/dos.md describes each.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/machine.h"

struct DosProfile {
    bool virtual_machine = false;
    DosVersion version{6, 22};
    bool verify = false;
    bool break_checking = false;
    std::optional<uint64_t> free_all;         // BATKIT_FREE=N: every drive
    std::map<int, uint64_t> free_by_drive;    // BATKIT_FREE=C=N;D=M (0 = A)
    std::optional<uint16_t> equipment;        // BATKIT_EQUIPMENT
    std::optional<XmsInfo> xms;               // BATKIT_XMS
    std::map<int, std::string> labels;        // BATKIT_LABELS (0 = A)
};

DosProfile& dos_profile();

// "6.22" -> 6/22, "5.0" -> 5/0, "6.2" -> 6/20 (one minor digit means tenths).
bool dos_profile_parse_version(const std::string& text, DosVersion* version);

// "C=1;D=2" into drive (0 = A) -> text; false on a malformed list.
bool dos_profile_parse_drive_list(const std::string& text, std::map<int, std::string>* items);
