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
    // mmap reports failure with MAP_FAILED, not with a null pointer, so a null test would miss it.
    if (pages == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(pages);
}

VideoSegment::~VideoSegment() {
    // A segment that was moved from holds null and owns no pages.
    if (bytes_) ::munmap(bytes_, kSegmentBytes);
}

void fill_cells(uint8_t* memory, std::size_t cells, uint8_t ch, uint8_t attr) {
    for (std::size_t i = 0; i < cells; ++i) {
        memory[2 * i] = ch;
        memory[2 * i + 1] = attr;
    }
}

// A colour text mode asks for 0x4000 cells: 0x800 are filled here and 0x3800 wait in pending_. A
// mono mode asks for 0x800, so nothing waits.
void VideoSegment::blank(std::size_t cells, uint8_t ch, uint8_t attr) {
    constexpr std::size_t kFirstPageCells = kFirstPageBytes / 2;
    fill_cells(bytes_, std::min(cells, kFirstPageCells), ch, attr);
    pending_ = cells > kFirstPageCells ? Pending{cells - kFirstPageCells, ch, attr} : Pending{};
}

// Clearing pending_ matters as much as the fill: data() would otherwise blank these cells again,
// over what the program has written since.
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
    // The backend is moved out first, because assigning a fresh PcState would destroy it. Whatever
    // is not saved here, the start time and waiting keys included, returns to its default.
    std::unique_ptr<Backend> backend = std::move(pc().backend);
    std::string name = pc().program_name;
    bool is_virtual = pc().virtual_machine;
    pc() = PcState();  // fresh segments: the old ones are freed, never cleared
    pc().backend = std::move(backend);
    pc().program_name = name;
    pc().virtual_machine = is_virtual;
    bios_video_set_mode(mode);
    // The mode set charged its BIOS time to the clock, so the zero has to come after it.
    pc().now_us = 0;
}

bool pc_key_push(uint16_t word) {
    PcState& s = pc();
    // One slot stays empty so that equal indexes can only mean an empty buffer. With head 0 and
    // tail 15, next is 0: 15 keys are held and the push is refused.
    unsigned next = (s.key_tail + 1) % s.keys.size();
    if (next == s.key_head) return false;
    s.keys[s.key_tail] = word;
    s.key_tail = next;
    return true;
}

BATKIT_FRAME_PATH bool pc_key_pending() { return pc().key_head != pc().key_tail; }

uint16_t pc_key_pop() {
    PcState& s = pc();
    // A stored word may be 0 too; pc_key_pending tells the two cases apart.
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

namespace {

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian):
// plain arithmetic, where gmtime_r would take the time zone lock and touch
// its tables at every clock step of an animation.
struct CivilDate {
    int64_t year;
    unsigned month, day;
};

CivilDate civil_from_days(int64_t days) {
    days += 719468;  // from 0000-03-01, so that leap days end each 400-year era's years
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    unsigned day_of_era = static_cast<unsigned>(days - era * 146097);
    unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    unsigned month_from_march = (5 * day_of_year + 2) / 153;
    unsigned day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
    unsigned month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
    return {static_cast<int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

}  // namespace

BATKIT_FRAME_PATH DosDateTime dos_now() {
    int64_t seconds;
    uint32_t hundredths;
    local_now(&seconds, &hundredths);
    int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    int64_t of_day = seconds - days * 86400;
    CivilDate date = civil_from_days(days);
    DosDateTime now{};
    now.year = static_cast<uint16_t>(date.year);
    now.month = static_cast<uint8_t>(date.month);
    now.day = static_cast<uint8_t>(date.day);
    now.weekday = static_cast<uint8_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    now.hour = static_cast<uint8_t>(of_day / 3600);
    now.minute = static_cast<uint8_t>(of_day / 60 % 60);
    now.second = static_cast<uint8_t>(of_day % 60);
    now.hundredths = static_cast<uint8_t>(hundredths);
    return now;
}

bool pc_clock_parse(const std::string& text, int64_t* seconds) {
    std::tm tm{};
    int used = 0;
    // %n does not count among the six fields; comparing it with the length rejects text after the
    // seconds.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &used) != 6 ||
        used != static_cast<int>(text.size()) || tm.tm_year < 1980 || tm.tm_year > 2099)
        return false;
    // Keeps the fields as typed, since tm is shifted to its own bases and then rewritten by
    // timegm. Hour 24 or second 60 fails the comparison as well.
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
