// fenk's effects with sound as whole programs on the virtual PC: the
// screen they leave, the notes in the report, their silent paths without a
// sound device, and /beep rendered to a WAV file and measured.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "support/test_machine.h"
#include "support/wav_measure.h"

namespace {

using nlohmann::json;

ProgramRun fenk(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    ProgramOptions options;
    options.screen = screen_filled('X', 0x4E);
    options.env = env;
    return run_program("fenk", args, options);
}

std::string notes(const json& report) {
    std::string text;
    for (const json& n : report["sound"]) text += std::to_string(n["hz"].get<int>()) + "/" + std::to_string(n["ticks"].get<int>()) + " ";
    return text;
}

std::string first_not_blank(const json& r, int attr) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            if (report_char(r, row, col) != ' ' || report_attr(r, row, col) != attr)
                return std::to_string(row) + "," + std::to_string(col);
    return "";
}

}  // namespace

// The effects paced only by their cell writes take the time those writes
// took on the period PC: long enough to be seen, and for their sweeps to
// be heard rather than cut off by the stop at the end.
TEST(FenkSound, WritePacedEffectsAreSeenAndHeard) {
    for (const char* option : {"/splt", "/tnl", "/diag"}) {
        ProgramRun run = fenk({option, "+31"});
        uint64_t elapsed = run.report["elapsed_us"].get<uint64_t>();
        EXPECT_GE(elapsed, 250000u) << option;
        EXPECT_LE(elapsed, 3500000u) << option;
        EXPECT_GE(run.report["sound"].size(), 15u) << option << ": " << notes(run.report);
    }
}

// Every effect leaves no cell of the old screen; the notes begin as queued.
TEST(FenkSound, EffectsClearAndPlay) {
    struct Case {
        const char* option;
        const char* notes_begin;  // the first notes of the report
    };
    const Case cases[] = {
        {"/splt", "523/1 "},
        {"/tnl", ""},
        {"/diag", "784/1 783/1 782/1 781/1 "},
        {"/wbs", "1047/1 1048/1 1049/1 "},
        {"/blko", "220/2 73/2 220/2 73/2 220/2 "},
        {"/beep", "220/6 73/12 "},
        {"/SPLT", "523/1 "},
    };
    for (const Case& c : cases) {
        ProgramRun run = fenk({c.option, "+31"});
        EXPECT_EQ(run.status, 0) << c.option;
        EXPECT_EQ(first_not_blank(run.report, 0x1F), "") << c.option;
        EXPECT_EQ(notes(run.report).substr(0, std::string(c.notes_begin).size()), c.notes_begin) << c.option;
        EXPECT_EQ(run.report["stdout"], "") << c.option;
        EXPECT_EQ(run.report["cursor"]["row"], 0) << c.option;
    }
}

// "/blko": fifteen notes, one before each of blocks 1 to 15, 220 Hz before
// the odd-numbered blocks and 73 Hz before the even ones, each at the
// first tick after its block's wait.
TEST(FenkSound, BlockOutNotesFollowTheBlocks) {
    ProgramRun run = fenk({"/blko"});
    const json& sound = run.report["sound"];
    ASSERT_EQ(sound.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(sound[i]["hz"], i % 2 == 0 ? 220 : 73) << i;
        EXPECT_EQ(sound[i]["ticks"], 2) << i;
        if (i > 0) {
            double gap = sound[i]["t_us"].get<double>() - sound[i - 1]["t_us"].get<double>();
            EXPECT_NEAR(gap, 111104, 13733 + 2000) << i;
        }
    }
    EXPECT_GE(run.report["elapsed_us"].get<uint64_t>(), 15u * 111104);
}

// "/wbs": the four sweeps play one after another, cut off by the end of the run.
TEST(FenkSound, StrangeStuffSweepsInARow) {
    ProgramRun run = fenk({"/wbs"});
    const json& sound = run.report["sound"];
    ASSERT_GE(sound.size(), 25u + 15u + 2u);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(sound[k]["hz"], 1047 + k) << k;
    for (int k = 0; k < 15; ++k) EXPECT_EQ(sound[25 + k]["hz"], 523 + 2 * k) << k;
    EXPECT_EQ(sound[40]["hz"], 262);
    EXPECT_LT(sound.size(), 25u + 15u + 15u + 15u);
}

// Without a sound device the pictures run silently and /beep rings the bell.
TEST(FenkSound, WithoutADevice) {
    for (const char* option : {"/splt", "/tnl", "/diag", "/wbs", "/blko", "/beep"}) {
        ProgramRun run = fenk({option, "+31"}, {"BATKIT_SOUND=off"});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(first_not_blank(run.report, 0x1F), "") << option;
        EXPECT_TRUE(run.report["sound"].empty()) << option;
        EXPECT_EQ(run.report["stdout"], std::string(option) == "/beep" ? "\a" : "") << option;
    }
    // /beep waits for its notes only when they play.
    EXPECT_LT(fenk({"/beep"}, {"BATKIT_SOUND=off"}).report["elapsed_us"].get<uint64_t>(), 100000u);
}

// /beep at the standard 18.2 Hz ticks: 220 Hz for 6 ticks (330 ms), then
// 73 Hz until the run ends 666672 us after the start and stops the kit.
TEST(FenkSound, BeepRenderedToWav) {
    std::string path = "/tmp/fenk-beep-" + std::to_string(getpid()) + ".wav";
    ProgramRun run = fenk({"/beep"}, {"BATKIT_SOUND=wav:" + path});
    EXPECT_EQ(run.report["stdout"], "");
    WavSound sound;
    ASSERT_TRUE(wav_read(path, &sound));
    unlink(path.c_str());
    std::vector<Tone> tones = wav_tones(sound);
    ASSERT_EQ(tones.size(), 2u);
    const double tick_ms = 65536 / 1193182.0 * 1000;
    EXPECT_NEAR(tones[0].hz, 220, 2);
    EXPECT_NEAR(tones[0].length_s * 1000, 6 * tick_ms, 6);
    EXPECT_NEAR(tones[1].hz, 73, 1);
    double end_ms = (tones[1].start_s + tones[1].length_s) * 1000;
    EXPECT_NEAR(end_ms, 666.672, 20);
    EXPECT_LT(tones[1].length_s * 1000, 12 * tick_ms);
}
