// The mouse driver: reset with and without a driver, the show/hide count,
// positions and buttons, the text pointer over one cell, key-script clicks
// held for one look, and the decoding of xterm SGR reports.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/machine.h"
#include "platform/pc/mouse.h"
#include "platform/terminal/mouse_report.h"
#include "support/test_machine.h"

namespace {

class MouseDriver : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("BATKIT_MOUSE");
        test_machine_reset();
        mouse_driver_power_on();
    }
    void TearDown() override { unsetenv("BATKIT_MOUSE"); }
};

TEST_F(MouseDriver, ResetAnswersButtonsOrNoDriver) {
    EXPECT_EQ(mouse_driver_reset(), 3);
    setenv("BATKIT_MOUSE", "none", 1);
    EXPECT_EQ(mouse_driver_reset(), -1);
}

TEST_F(MouseDriver, PositionsAndButtons) {
    mouse_driver_reset();
    uint16_t x = 1, y = 1;
    EXPECT_EQ(mouse_driver_state(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    mouse_driver_report(639, 199, 3);
    EXPECT_EQ(mouse_driver_state(&x, &y), 3);
    EXPECT_EQ(x / 8, 79);
    EXPECT_EQ(y / 8, 24);
    mouse_driver_move(312, 8);
    mouse_driver_state(&x, &y);
    EXPECT_EQ(x, 312);
    EXPECT_EQ(y, 8);
    mouse_driver_move(0xFFFF, 5000);  // held on the screen
    mouse_driver_state(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 199);
}

TEST_F(MouseDriver, TextPointerOverTheCellOnlyWhileShown) {
    mouse_driver_reset();
    uint8_t cells[4000] = {};
    cells[(1 * 80 + 39) * 2] = 'A';
    cells[(1 * 80 + 39) * 2 + 1] = 0x1E;
    mouse_driver_text_pointer(0, 0xF000, 0x0F1D);
    mouse_driver_move(312, 8);
    uint8_t shown[4000];
    std::copy(cells, cells + 4000, shown);
    mouse_driver_overlay(shown);
    EXPECT_EQ(shown[(80 + 39) * 2], 'A') << "hidden after reset";
    std::copy(cells, cells + 4000, shown);
    mouse_driver_show();
    mouse_driver_overlay(shown);
    EXPECT_EQ(shown[(80 + 39) * 2], 0x1D);
    EXPECT_EQ(shown[(80 + 39) * 2 + 1], 0x1F);
    // Two hides need two shows.
    mouse_driver_hide();
    mouse_driver_hide();
    mouse_driver_show();
    std::copy(cells, cells + 4000, shown);
    mouse_driver_overlay(shown);
    EXPECT_EQ(shown[(80 + 39) * 2], 'A');
    mouse_driver_show();
    mouse_driver_show();  // more shows than hides keep it shown once
    mouse_driver_hide();
    std::copy(cells, cells + 4000, shown);
    mouse_driver_overlay(shown);
    EXPECT_EQ(shown[(80 + 39) * 2], 'A');
}

TEST_F(MouseDriver, ScriptClickIsHeldForOneLook) {
    test_machine_reset("<click 5 10 right>x");
    mouse_driver_power_on();
    mouse_driver_reset();
    uint16_t x = 0, y = 0;
    EXPECT_FALSE(bios_key_ready());
    EXPECT_EQ(mouse_driver_state(&x, &y), 2);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
    EXPECT_TRUE(bios_key_ready());
    EXPECT_EQ(mouse_driver_state(&x, &y), 0);
    EXPECT_EQ(x, 80);
}

TEST(MouseReport, SgrReports) {
    struct Case {
        const char* bytes;
        uint16_t held;
        bool valid;
        uint16_t x, y, buttons;
    } cases[] = {
        {"\x1b[<0;1;1M", 0, true, 0, 0, 1},        // left press at the top-left
        {"\x1b[<2;80;25M", 0, true, 632, 192, 2},  // right press at the bottom-right
        {"\x1b[<1;10;5M", 1, true, 72, 32, 5},     // middle press with left held
        {"\x1b[<0;10;5m", 5, true, 72, 32, 4},     // left release
        {"\x1b[<32;11;5M", 1, true, 80, 32, 1},    // drag: motion with left held
        {"\x1b[<35;12;6M", 0, true, 88, 40, 0},    // motion, no button
        {"\x1b[<64;12;6M", 1, true, 88, 40, 1},    // wheel: no button change
        {"\x1b[<0;200;100M", 0, true, 632, 192, 1},  // outside the PC screen: held to its edge
        {"\x1b[<0;1M", 0, false, 0, 0, 0},
        {"\x1b[<0;1;1x", 0, false, 0, 0, 0},
        {"\x1b[<a;1;1M", 0, false, 0, 0, 0},
        {"\x1b[<0;99999999;1M", 0, false, 0, 0, 0},
        {"\x1b[A", 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto report = mouse_report_decode(c.bytes, c.held);
        ASSERT_EQ(report.has_value(), c.valid) << c.bytes + 1;
        if (!report) continue;
        EXPECT_EQ(report->x, c.x) << c.bytes + 1;
        EXPECT_EQ(report->y, c.y) << c.bytes + 1;
        EXPECT_EQ(report->buttons, c.buttons) << c.bytes + 1;
    }
}

}  // namespace

namespace {

TEST(MouseDriverClicks, AClickOverBeforeTheLookShowsOnce) {
    mouse_driver_power_on();
    mouse_driver_reset();
    mouse_driver_report(80, 40, 1);
    mouse_driver_report(80, 40, 0);
    uint16_t x = 0, y = 0;
    EXPECT_EQ(mouse_driver_state(&x, &y), 1);
    EXPECT_EQ(mouse_driver_state(&x, &y), 0);
}

}  // namespace
