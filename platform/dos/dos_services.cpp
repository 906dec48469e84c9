// DOS services on a POSIX host. (First cut: a fixed profile; the drive map
// and host queries come next.)
#include "../host_services.h"
#include "../machine.h"

void dos_services_start(bool) {}

DosVersion dos_version() { return {6, 22}; }
bool dos_verify() { return false; }
bool dos_break() { return false; }
uint8_t dos_flags() { return 0x10; }
uint8_t dos_boot_drive() { return 3; }
uint8_t dos_current_drive() { return 2; }
void dos_select_drive(uint8_t) {}
bool dos_free_bytes(uint8_t, uint64_t* bytes) { *bytes = 0; return false; }
bool dos_current_directory(uint8_t, std::string* path) { path->clear(); return true; }
bool dos_change_directory(const char*) { return false; }
bool dos_find_first(const char*, uint8_t, DosFileEntry*) { return false; }
uint16_t bios_equipment() { return 0x0002; }
uint16_t bios_base_memory_kb() { return 640; }
uint16_t dos_hma_free() { return 0; }
XmsInfo xms_query() { return {}; }
