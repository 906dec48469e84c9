// The waiting service on the virtual PC: the same clock, key looks and
// snaps as the polling loop "look for a key; if none, wait a step".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "platform/pc/pc.h"
#include "platform/automation/report.h"
#include "support/test_machine.h"

namespace {

constexpr uint32_t kStep = 22016;

nlohmann::json snaps_now() {
    std::string path = ::testing::TempDir() + "key_wait_report." + std::to_string(getpid()) + ".json";
    EXPECT_TRUE(report_write(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return nlohmann::json::parse(text.str())["snaps"];
}

TEST(KeyWait, StepsClockAndKeyAreThoseOfThePollingLoop) {
    const struct Case {
        const char* keys;
        uint32_t steps;
        uint32_t answer;     // whole steps waited before the look that found a key
        uint64_t clock_us;   // emulated time afterwards
        uint16_t key;        // the key left in the buffer (0: none)
    } cases[] = {
        {"x", 100, 0, 0, 0x2D78},                          // a key at the first look: no time passes
        {"<wait 1s>x", 100, 46, 46ull * kStep, 0x2D78},    // found at the first look at or after 1 s
        {"<wait 1s>x", 10, 10, 10ull * kStep, 0},          // the steps end first; no look after the last
        {"<wait 22016us>x", 5, 1, kStep, 0x2D78},          // due exactly at a step's end
        {"<snap><snap>x", 100, 1, kStep, 0x2D78},          // a snap takes a look; the last one shares the key's
        {"<wait 10s>", 3, 3, 3ull * kStep, 0},             // a script still holding a wait
    };
    for (const auto& c : cases) {
        test_machine_reset(c.keys);
        EXPECT_EQ(key_wait_steps(c.steps, kStep), c.answer) << c.keys;
        EXPECT_EQ(clock_now_us(), c.clock_us) << c.keys;
        EXPECT_EQ(pc_key_pending() ? pc_key_pop() : 0, c.key) << c.keys;
    }
}

TEST(KeyWait, SnapsRecordTheLooksOfEachStep) {
    test_machine_reset("<wait 50ms><snap><snap>q");
    std::size_t before = snaps_now().size();
    EXPECT_EQ(key_wait_steps(1000, kStep), 4u);  // looks at 0, 1, 2 steps wait; 3 snaps; 4 snaps and takes q
    nlohmann::json snaps = snaps_now();
    ASSERT_EQ(snaps.size(), before + 2);
    EXPECT_EQ(snaps[before]["t_us"], 3 * kStep);
    EXPECT_EQ(snaps[before + 1]["t_us"], 4 * kStep);
}

}  // namespace
