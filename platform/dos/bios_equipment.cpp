// Equipment, memory and driver answers (INT 11h, 12h, 2Fh and the XMS
// driver) from host facts where the host has an equivalent, documented
// constants where it has none. The virtual machine answers a fixed profile
// (BATKIT_EQUIPMENT, BATKIT_XMS) so that its pages never depend on the host.
//
// Equipment word: bit 0 floppy drives present, bit 1 coprocessor, bits 4-5
// initial video mode (10 colour 80 x 25, 11 monochrome), bits 6-7 floppy
// drives - 1, bits 9-11 serial ports, bits 14-15 printers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_profile.h"
#include "platform/machine.h"

namespace {

constexpr uint16_t kBaseMemoryKb = 640;
constexpr uint16_t kHmaFreeBytes = 16384;  // what DOS=HIGH typically leaves
constexpr uint16_t kXmsVersion = 0x0300;   // XMS 3.00
constexpr uint16_t kXmsRevision = 0x0310;
constexpr uint16_t kVirtualXmsFreeKb = 15360;  // a 16 MB machine

bool path_exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

int count_present(int limit, const auto& present) {
    int count = 0;
    for (int i = 0; i < limit; ++i) count += present(i) ? 1 : 0;
    return count;
}

// The start of a small kernel file (/sys, /proc) as text; "" when it
// cannot be read. Plain reads: the stream library would bring its locale
// machinery into every program for two short files.
std::string small_file_text(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    char buffer[4096];
    ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
}

// A serial port is there when the kernel found a UART behind ttySN (type 0
// means the device node exists without hardware).
bool serial_port_present(int n) {
    std::string type = small_file_text("/sys/class/tty/ttyS" + std::to_string(n) + "/type");
    return !type.empty() && std::strtol(type.c_str(), nullptr, 10) != 0;
}

uint16_t video_bits() { return bios_data_area()[kBdaMode] == 7 ? 0x30 : 0x20; }

uint16_t equipment_word(int floppies, int serial_ports, int printers) {
    uint16_t word = 0x0002 | video_bits();
    if (floppies > 0) word |= 0x0001 | static_cast<uint16_t>((floppies - 1) << 6);
    word |= static_cast<uint16_t>(std::min(serial_ports, 7) << 9);
    word |= static_cast<uint16_t>(std::min(printers, 3) << 14);
    return word;
}

uint16_t host_equipment() {
    int floppies = count_present(4, [](int i) { return path_exists("/dev/fd" + std::to_string(i)); });
    int serial = count_present(4, serial_port_present);
    int printers = count_present(3, [](int i) { return path_exists("/dev/lp" + std::to_string(i)); });
    return equipment_word(floppies, serial, printers);
}

// MemAvailable of /proc/meminfo in KB, held to what a 16-bit register shows.
uint16_t host_free_kb() {
    std::string meminfo = small_file_text("/proc/meminfo");
    std::size_t at = meminfo.find("MemAvailable:");
    if (at == std::string::npos) return 0;
    long long value = std::strtoll(meminfo.c_str() + at + std::strlen("MemAvailable:"), nullptr, 10);
    return static_cast<uint16_t>(std::clamp<long long>(value, 0, 0xFFFF));
}

}  // namespace

uint16_t bios_equipment() {
    const DosProfile& profile = dos_profile();
    if (profile.equipment) return *profile.equipment;
    // The virtual PC: one floppy drive, two serial ports, one printer.
    if (profile.virtual_machine) return equipment_word(1, 2, 1);
    return host_equipment();
}

uint16_t bios_base_memory_kb() { return kBaseMemoryKb; }

uint16_t dos_hma_free() { return dos_profile().version.major >= 5 ? kHmaFreeBytes : 0; }

XmsInfo xms_query() {
    const DosProfile& profile = dos_profile();
    if (profile.xms) return *profile.xms;
    uint16_t free_kb = profile.virtual_machine ? kVirtualXmsFreeKb : host_free_kb();
    return {true, free_kb, free_kb, kXmsVersion, kXmsRevision};
}
