#include <gtest/gtest.h>

#include <ctime>

#include "platform/pc.h"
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

TEST(Clock, TicksCountFromMidnightAndWrap) {
    start_at(2026, 12, 16, 0, 0, 0);
    EXPECT_EQ(bios_ticks(), 0u);
    bios_wait_us(3600u * 1000000u);
    EXPECT_EQ(bios_ticks(), 0x1800B0u / 24);  // one hour of ticks
    start_at(2026, 12, 16, 23, 59, 59);
    bios_wait_us(2000000);
    EXPECT_LT(bios_ticks(), 20u);  // past midnight: counting again from 0
}
