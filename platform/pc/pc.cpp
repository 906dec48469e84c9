// The PC state of one run, its keyboard buffer and its emulated clock.
#include "platform/pc/pc.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include <sys/mman.h>

#include "platform/frame_path.h"

namespace {

// The BIOS tick counter runs at 1193180 / 65536 Hz and wraps at midnight.
constexpr uint64_t kTicksPerDay = 0x1800B0;

}  // namespace

VideoSegment::VideoSegment() {
    void* pages = ::mmap(nullptr, kSegmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(pages);
}

VideoSegment::~VideoSegment() {
    if (bytes_) ::munmap(bytes_, kSegmentBytes);
}

void fill_cells(uint8_t* memory, std::size_t cells, uint8_t ch, uint8_t attr) {
    for (std::size_t i = 0; i < cells; ++i) {
        memory[2 * i] = ch;
        memory[2 * i + 1] = attr;
    }
}

void VideoSegment::blank(std::size_t cells, uint8_t ch, uint8_t attr) {
    constexpr std::size_t kFirstPageCells = kFirstPageBytes / 2;
    fill_cells(bytes_, std::min(cells, kFirstPageCells), ch, attr);
    pending_ = cells > kFirstPageCells ? Pending{cells - kFirstPageCells, ch, attr} : Pending{};
}

void VideoSegment::lay_pending() {
    fill_cells(bytes_ + kFirstPageBytes, pending_.cells, pending_.ch, pending_.attr);
    pending_ = Pending{};
}

PcState* pc_detail::instance = nullptr;

PcState& pc_detail::make() {
    instance = new PcState();  // lives until the process ends
    return *instance;
}

bool& pc_ask_terminal() {
    static bool ask = true;
    return ask;
}

bool& pc_answers_on_stdout() {
    static bool answers = false;
    return answers;
}

void pc_reset(uint8_t mode) {
    std::unique_ptr<Backend> backend = std::move(pc().backend);
    std::string name = pc().program_name;
    bool is_virtual = pc().virtual_machine;
    pc() = PcState();  // fresh segments: the old ones are freed, never cleared
    pc().backend = std::move(backend);
    pc().program_name = name;
    pc().virtual_machine = is_virtual;
    bios_video_set_mode(mode);
    pc().now_us = 0;
}

bool pc_key_push(uint16_t word) {
    PcState& s = pc();
    unsigned next = (s.key_tail + 1) % s.keys.size();
    if (next == s.key_head) return false;
    s.keys[s.key_tail] = word;
    s.key_tail = next;
    return true;
}

bool pc_key_pending() { return pc().key_head != pc().key_tail; }

uint16_t pc_key_pop() {
    PcState& s = pc();
    if (s.key_head == s.key_tail) return 0;
    uint16_t word = s.keys[s.key_head];
    s.key_head = (s.key_head + 1) % s.keys.size();
    return word;
}

BATKIT_FRAME_PATH void pc_advance_us(uint64_t us) {
    PcState& s = pc();
    s.now_us += us;
    pc_update_ticks();
    if (s.backend) s.backend->time_passed(s.now_us);
}

BATKIT_FRAME_PATH void bios_wait_us(uint32_t us) { pc_advance_us(us); }

BATKIT_FRAME_PATH void machine_charge_us(uint32_t us) { pc_advance_us(us); }

uint64_t clock_now_us() { return pc().now_us; }

namespace {

// Local time now, as seconds since the epoch read as if local time were UTC,
// plus hundredths.
BATKIT_FRAME_PATH void local_now(int64_t* seconds, uint32_t* hundredths) {
    const PcState& s = pc();
    uint64_t total_cs = s.start_hundredths + s.now_us / 10000;
    *seconds = s.start_time_s + static_cast<int64_t>(total_cs / 100);
    *hundredths = static_cast<uint32_t>(total_cs % 100);
    // The PC's calendar ends with 2099: like its clock, it starts again at
    // 1980 rather than show a year it cannot hold.
    constexpr int64_t kFirstDay = 315532800;   // 1980-01-01
    constexpr int64_t kPastLastDay = 4102444800;  // 2100-01-01
    if (*seconds >= kPastLastDay) *seconds = kFirstDay + (*seconds - kPastLastDay) % (kPastLastDay - kFirstDay);
}

}  // namespace

BATKIT_FRAME_PATH void pc_update_ticks() {
    int64_t seconds;
    uint32_t hundredths;
    local_now(&seconds, &hundredths);
    uint64_t cs_of_day = static_cast<uint64_t>(((seconds % 86400) + 86400) % 86400) * 100 + hundredths;
    uint32_t ticks = static_cast<uint32_t>(cs_of_day * kTicksPerDay / 8640000);
    uint8_t* bda = pc().bda.data();
    for (int i = 0; i < 4; ++i) bda[0x6C + i] = static_cast<uint8_t>(ticks >> (8 * i));
}

uint32_t bios_ticks() {
    pc_update_ticks();
    const uint8_t* bda = pc().bda.data();
    return static_cast<uint32_t>(bda[0x6C] | bda[0x6D] << 8 | bda[0x6E] << 16 | bda[0x6F] << 24);
}

BATKIT_FRAME_PATH DosDateTime dos_now() {
    int64_t seconds;
    uint32_t hundredths;
    local_now(&seconds, &hundredths);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    DosDateTime now{};
    now.year = static_cast<uint16_t>(tm.tm_year + 1900);
    now.month = static_cast<uint8_t>(tm.tm_mon + 1);
    now.day = static_cast<uint8_t>(tm.tm_mday);
    now.weekday = static_cast<uint8_t>(tm.tm_wday);
    now.hour = static_cast<uint8_t>(tm.tm_hour);
    now.minute = static_cast<uint8_t>(tm.tm_min);
    now.second = static_cast<uint8_t>(tm.tm_sec);
    now.hundredths = static_cast<uint8_t>(hundredths);
    return now;
}

bool pc_clock_parse(const std::string& text, int64_t* seconds) {
    std::tm tm{};
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &used) != 6 ||
        used != static_cast<int>(text.size()) || tm.tm_year < 1980 || tm.tm_year > 2099)
        return false;
    std::tm wanted = tm;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    std::time_t t = timegm(&tm);  // normalises 02-30 to 03-01: compare to catch it
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_year + 1900 != wanted.tm_year || back.tm_mon + 1 != wanted.tm_mon || back.tm_mday != wanted.tm_mday ||
        back.tm_hour != wanted.tm_hour || back.tm_min != wanted.tm_min || back.tm_sec != wanted.tm_sec)
        return false;
    *seconds = static_cast<int64_t>(t);
    return true;
}
