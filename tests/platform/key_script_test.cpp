// Key scripts: what each token means, which texts are refused, and how
// snaps and waits play out against key looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "platform/automation/key_script.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"
#include "support/test_machine.h"

namespace {

TEST(KeyScript, TokensParseToTheirEvents) {
    const struct Case {
        const char* text;
        ScriptEvent::Kind kind;
        uint16_t key;
        uint64_t wait_us;
        int row, col, button;
    } cases[] = {
        {"<Enter>", ScriptEvent::kKey, 0x1C0D, 0, 0, 0, 0},      {"<esc>", ScriptEvent::kKey, 0x011B, 0, 0, 0, 0},
        {"<Ctrl+S>", ScriptEvent::kKey, 0x1F13, 0, 0, 0, 0},     {"<Alt+X>", ScriptEvent::kKey, 0x2D00, 0, 0, 0, 0},
        {"<Shift+F1>", ScriptEvent::kKey, 0x5400, 0, 0, 0, 0},   {"<F12>", ScriptEvent::kKey, 0x8600, 0, 0, 0, 0},
        {"<0x1F13>", ScriptEvent::kKey, 0x1F13, 0, 0, 0, 0},     {"<<", ScriptEvent::kKey, 0x333C, 0, 0, 0, 0},
        {"\n", ScriptEvent::kKey, 0x1C0D, 0, 0, 0, 0},           {"\xc3\xa9", ScriptEvent::kKey, 0x0082, 0, 0, 0, 0},
        {"<wait 2.5s>", ScriptEvent::kWait, 0, 2500000, 0, 0, 0}, {"<wait 300ms>", ScriptEvent::kWait, 0, 300000, 0, 0, 0},
        {"<mouse 3 4>", ScriptEvent::kMouse, 0, 0, 3, 4, 0},     {"<click 24 79 right>", ScriptEvent::kClick, 0, 0, 24, 79, 1},
        {"<snap>", ScriptEvent::kSnap, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto events = key_script_parse(c.text, &error);
        ASSERT_TRUE(events) << c.text << ": " << error;
        ASSERT_EQ(events->size(), 1u) << c.text;
        const ScriptEvent& e = events->front();
        EXPECT_EQ(e.kind, c.kind) << c.text;
        EXPECT_EQ(e.key, c.key) << c.text;
        EXPECT_EQ(e.wait_us, c.wait_us) << c.text;
        EXPECT_EQ(e.row, c.row) << c.text;
        EXPECT_EQ(e.col, c.col) << c.text;
        EXPECT_EQ(e.button, c.button) << c.text;
    }
}

TEST(KeyScript, BadTextsAreRefusedWithTheirPlace) {
    const char* bad[] = {"ab<Bogus>",  "<wait>",         "<wait 2>",   "<wait -1s>", "<wait 2 days>",
                         "<mouse 25 0>", "<click 1 2 up>", "<Enter",     "<snap now>", "\xe2\x82\xac",
                         "<Ctrl+Meta+X>", "<0x12345>",    "<>",         "<wait 1e9s>"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(key_script_parse(text, &error)) << text;
        EXPECT_NE(error.find("offset"), std::string::npos) << text << ": " << error;
    }
}

nlohmann::json snaps_so_far() {
    // One file per process: ctest runs the tests of this file side by side.
    std::string path = ::testing::TempDir() + "key_script_report." + std::to_string(getpid()) + ".json";
    EXPECT_TRUE(report_write(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return nlohmann::json::parse(text.str())["snaps"];
}

TEST(KeyScript, SnapsTakeLooksOfTheirOwnAndWaitsHoldKeysBack) {
    test_machine_reset();
    std::size_t before = snaps_so_far().size();
    std::string error;
    KeyScript script(*key_script_parse("<snap><snap>a<wait 1s>b<snap>", &error));

    script.collect(0);  // first look: first snap only
    EXPECT_FALSE(pc_key_pending());
    script.collect(0);  // second look: second snap, and the key it receives
    EXPECT_EQ(pc_key_pop(), 0x1E61);
    script.collect(500000);  // still held back by the wait
    EXPECT_FALSE(pc_key_pending());
    EXPECT_EQ(script.next_due(500000), 1000000u);
    script.collect(1000000);
    EXPECT_EQ(pc_key_pop(), 0x3062);
    EXPECT_FALSE(script.exhausted());
    pc().now_us = 1200000;  // snaps record the machine's clock
    script.collect(1200000);  // the last snap
    EXPECT_TRUE(script.exhausted());
    EXPECT_FALSE(script.next_due(1200000));

    nlohmann::json snaps = snaps_so_far();
    ASSERT_EQ(snaps.size(), before + 3);
    EXPECT_EQ(snaps[before + 2]["t_us"], 1200000);
}

TEST(KeyScript, AKeyWaitsWhileTheBufferHoldsOne) {
    test_machine_reset();
    std::string error;
    KeyScript script(*key_script_parse("xy", &error));
    script.collect(0);
    script.collect(0);
    EXPECT_EQ(pc_key_pop(), 0x2D78);
    EXPECT_FALSE(pc_key_pending()) << "keys go in one at a time, at looks with an empty buffer";
    script.collect(0);
    EXPECT_EQ(pc_key_pop(), 0x1579);
}

}  // namespace

// A poll is one look: a snap right after a key shows what the program drew
// for that key, not the screen of the look that delivered it.
uint16_t poll() { return bios_key_ready() ? bios_key_read() : 0; }

TEST(KeyScript, ASnapAfterAKeyShowsTheScreenDrawnForIt) {
    test_machine_reset("x<snap>y");
    std::size_t before = snaps_so_far().size();
    EXPECT_EQ(poll(), 0x2D78);
    pc_page0()[0] = 'X';  // the program draws its answer to x
    EXPECT_EQ(poll(), 0x1579);
    nlohmann::json snaps = snaps_so_far();
    ASSERT_EQ(snaps.size(), before + 1);
    EXPECT_EQ(snaps.back()["screen"][0].get<std::string>().substr(0, 1), "X");
}
