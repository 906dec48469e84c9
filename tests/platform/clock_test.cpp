#include <gtest/gtest.h>

#include <ctime>

#include "platform/pc/pc.h"
#include "support/test_machine.h"

namespace {

void start_at(int year, int month, int day, int hour, int minute, int second) {
    test_machine_reset();
    test_machine_set_clock(year, month, day, hour, minute, second);
}

}  // namespace

TEST(Clock, DosTimeFollowsEmulatedWaits) {
    start_at(1999, 12, 31, 23, 59, 59);
    bios_wait_us(1500000);
    DosDateTime now = dos_now();
    EXPECT_EQ(now.year, 2000);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.weekday, 6);  // Saturday
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.hundredths, 50);
}

// The calendar is worked out without the C library: every day of the PC's
// years gives what gmtime gives (month ends, leap days, century years).
TEST(Clock, EveryDayFrom1980To2099IsTheCalendarsDay) {
    test_machine_reset();
    for (int64_t day = 3652; day < 47482; ++day) {  // 1980-01-01 up to 2099-12-31
        std::time_t t = static_cast<std::time_t>(day * 86400 + 86399);
        std::tm tm{};
        gmtime_r(&t, &tm);
        test_machine_set_clock(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 23, 59, 59);
        DosDateTime now = dos_now();
        ASSERT_EQ(now.year, tm.tm_year + 1900) << day;
        ASSERT_EQ(now.month, tm.tm_mon + 1) << day;
        ASSERT_EQ(now.day, tm.tm_mday) << day;
        ASSERT_EQ(now.weekday, tm.tm_wday) << day;
        ASSERT_EQ(now.hour, 23) << day;
        ASSERT_EQ(now.minute, 59) << day;
        ASSERT_EQ(now.second, 59) << day;
    }
}

TEST(Clock, TicksCountFromMidnightAndWrap) {
    start_at(2026, 12, 16, 0, 0, 0);
    EXPECT_EQ(bios_ticks(), 0u);
    bios_wait_us(3600u * 1000000u);
    EXPECT_EQ(bios_ticks(), 0x1800B0u / 24);  // one hour of ticks
    start_at(2026, 12, 16, 23, 59, 59);
    bios_wait_us(2000000);
    EXPECT_LT(bios_ticks(), 20u);  // past midnight: counting again from 0
}

// The tick count in the BIOS data area is live, as the timer interrupt
// keeps it on a PC: a program that reads 0040:006C sees it move while it
// waits, without asking the BIOS.
TEST(Clock, TickCountFieldMovesWithTheClock) {
    start_at(2026, 12, 16, 0, 0, 0);
    const uint8_t* bda = bios_data_area();
    auto field = [bda] { return static_cast<uint32_t>(bda[0x6C] | bda[0x6D] << 8 | bda[0x6E] << 16 | bda[0x6F] << 24); };
    bios_wait_us(10u * 54925u + 6000u);  // the clock counts hundredths: a little past the tenth tick
    EXPECT_EQ(field(), 10u);
    machine_charge_us(54925u);
    EXPECT_EQ(field(), 11u);
}

TEST(Clock, CalendarStartsAgainAt1980AfterTheLastDayOf2099) {
    start_at(2099, 12, 31, 23, 59, 59);
    bios_wait_us(2000000);
    DosDateTime now = dos_now();
    EXPECT_EQ(now.year, 1980);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.weekday, 2);  // 1980-01-01 was a Tuesday
    EXPECT_EQ(now.second, 1);
}

TEST(Clock, StartTimeTextMustNameATimeThatExists) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"2024-02-29T10:00:00", true},  {"2024-02-30T10:00:00", false}, {"2023-02-29T00:00:00", false},
        {"2024-04-31T00:00:00", false}, {"1980-01-01T00:00:00", true},  {"1979-12-31T23:59:59", false},
        {"2099-12-31T23:59:59", true},  {"2100-01-01T00:00:00", false}, {"2024-01-01T24:00:00", false},
        {"2024-01-01T10:60:00", false}, {"2024-01-01T10:00:60", false}, {"2024-1-1T1:2:3", true},
        {"2024-01-01T10:00:00Z", false}, {"2024-01-01 10:00:00", false}, {"", false},
    };
    for (const Case& c : cases) {
        int64_t seconds = 0;
        EXPECT_EQ(pc_clock_parse(c.text, &seconds), c.valid) << c.text;
    }
}
