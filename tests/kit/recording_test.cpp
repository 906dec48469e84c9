// BATKIT_RECORD on the virtual PC: the recording replays (through libvterm)
// to the run's final screen, is the same byte for byte on every run,
// appends run after run, and a file it cannot use changes nothing but a
// note on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "kit/kit_support.h"
#include "platform/pc/cp437.h"
#include "platform/automation/recording.h"
#include "platform/virtual/timed_snaps.h"
#include "platform/vterm_screen.h"
#include "support/test_machine.h"

namespace {

// Indexed by a four-bit attribute colour, as 0xRRGGBB. Attribute 0x1E, for example, is entry 14
// (0xFFFF55) on entry 1 (0x0000AA).
constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A recording taken apart by cast_read. An empty problem means that the reading reached the end of
// the text; otherwise times and output hold just the events before the bad line.
struct Cast {
    nlohmann::json header;
    std::vector<double> times;
    std::string output;  // all "o" events joined
    std::string problem;
};

// Cuts the text at its newlines, takes the first line as the header and each later one as an
// event, and stops at the first line it cannot accept. The header is stored unchecked, so a caller
// has to compare it itself. Empty text gives a null header and no problem.
Cast cast_read(const std::string& text) {
    Cast cast;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The last line needs its newline too: a run appended after an unfinished line would
        // otherwise be glued to it.
        if (end == std::string::npos) {
            cast.problem = "a line without a newline";
            break;
        }
        // With exceptions off, a line that is not JSON becomes a discarded value, which the array
        // check below turns into a problem.
        auto line = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
        at = end + 1;
        if (first) {
            cast.header = line;
            first = false;
            continue;
        }
        // The array and size checks come first, so the element lookups after them stay in bounds.
        if (!line.is_array() || line.size() != 3 || !line[0].is_number() || line[1] != "o" || !line[2].is_string()) {
            cast.problem = "an event that is not [time, \"o\", text]";
            break;
        }
        cast.times.push_back(line[0].get<double>());
        // Joining restores an escape sequence that was split between two events before the
        // terminal sees it.
        cast.output += line[2].get<std::string>();
    }
    return cast;
}

struct RecordedRun {
    ToolRun run;
    nlohmann::json report;
};

// Runs a program on the virtual PC with a fixed clock, so that two runs with the same arguments
// and keys can be compared. The recording stays on disk for the caller: a second call with the
// same path appends to it unless the caller removes the file first.
RecordedRun run_recorded(const std::string& program, const std::vector<std::string>& args, const std::string& keys,
                         const std::string& cast_path, const std::string& dir) {
    RecordedRun r;
    r.run = tool_run(program, args,
                     {"BATKIT_MACHINE=virtual", "BATKIT_KEYS=" + keys, "BATKIT_CLOCK=2026-12-16T10:00:00",
                      "BATKIT_REPORT=" + dir + "/report.json", "BATKIT_RECORD=" + cast_path});
    // Text that is not JSON gives a value whose is_object() is false, which callers can assert on.
    // The file is then deleted so that a later run cannot be judged by an old report.
    r.report = nlohmann::json::parse(file_read(dir + "/report.json"), nullptr, false);
    std::remove((dir + "/report.json").c_str());
    return r;
}

// Every cell of the report's screen against the replayed terminal.
std::string replay_mismatch(const std::string& output, const nlohmann::json& report) {
    VtScreen vt(25, 80);
    vt.write(output);
    // With blink on, attribute bit 7 means flashing, so the background has three bits. With blink
    // off the same bit selects the bright half of the palette.
    bool blink = report["blink"].get<bool>();
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            VtCell cell = vt.cell(row, col);
            auto ch = static_cast<uint8_t>(report_char(report, row, col));
            auto attr = static_cast<uint8_t>(report_attr(report, row, col));
            // The shift binds tighter than the mask. Attribute 0x9E gives background 1, and the
            // next line makes it 9 when blink is off.
            int bg = attr >> 4 & 7;
            if ((attr & 0x80) && !blink) bg |= 8;
            char32_t want = cp437_to_unicode(ch);
            // A terminal cell that was never written holds 0 but looks blank, so it counts as a
            // space.
            char32_t got = cell.ch == 0 ? U' ' : cell.ch;
            // The glyph and both colours must agree. The first difference ends the search and
            // names its cell, so an empty result means that the whole screen and the cursor
            // position matched.
            if (got != want || cell.fg != -2 || cell.fg_rgb != kVga[attr & 15] || cell.bg != -2 || cell.bg_rgb != kVga[bg])
                return "cell " + std::to_string(row) + "," + std::to_string(col) + " differs";
        }
    if (vt.cursor_row() != report["cursor"]["row"].get<int>() || vt.cursor_col() != report["cursor"]["col"].get<int>())
        return "the cursor is elsewhere";
    return "";
}

// The two programs that wait for a key get a pause first, which puts a stretch of virtual time
// between their drawing and their ending.
TEST(Recording, VirtualRunReplaysToItsFinalScreen) {
    std::string dir = temp_dir();
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* keys;
    } cases[] = {
        {"fenk", {"+30", "/5"}, ""},
        {"pellivan", {"Recorded message"}, "<wait 1500ms>x"},
        {"velk", {"/ask", "Recorded?"}, "<wait 1s>y"},
    };
    for (const Case& c : cases) {
        std::string cast_path = dir + "/run.cast";
        RecordedRun r = run_recorded(c.program, c.args, c.keys, cast_path, dir);
        ASSERT_TRUE(r.report.is_object()) << c.program << ": " << r.run.err;
        Cast cast = cast_read(file_read(cast_path));
        EXPECT_EQ(cast.problem, "") << c.program;
        // The whole object is compared, so an extra header field fails as surely as a wrong size.
        EXPECT_EQ(cast.header, nlohmann::json({{"version", 2}, {"width", 80}, {"height", 25}})) << c.program;
        EXPECT_GT(cast.times.size(), 1u) << c.program;
        for (std::size_t i = 1; i < cast.times.size(); ++i) EXPECT_LE(cast.times[i - 1], cast.times[i]) << c.program;
        // Event times are seconds and the report counts microseconds: 1.5 becomes 1500000. The
        // extra microsecond absorbs rounding in the floating-point product.
        EXPECT_LE(cast.times.back() * 1e6, r.report["elapsed_us"].get<double>() + 1) << c.program;
        EXPECT_EQ(replay_mismatch(cast.output, r.report), "") << c.program;
        // The next case uses the same path, and a file left here would be appended to instead of
        // started afresh.
        std::remove(cast_path.c_str());
    }
    ::rmdir(dir.c_str());
}

// The loop fills both strings by the same steps and removes the file in between, so the second
// recording starts from nothing like the first.
TEST(Recording, VirtualRecordingIsTheSameOnEveryRun) {
    std::string dir = temp_dir();
    std::string first, second;
    for (std::string* text : {&first, &second}) {
        RecordedRun r = run_recorded("pellivan", {"/b", "Same every time"}, "<wait 2s>x", dir + "/run.cast", dir);
        ASSERT_EQ(r.run.status, r.report["exit"].get<int>()) << r.run.err;
        *text = file_read(dir + "/run.cast");
        std::remove((dir + "/run.cast").c_str());
    }
    // Guards against two recordings that are equal because hardly anything was written.
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "the two recordings differ";
    ::rmdir(dir.c_str());
}

TEST(Recording, RunsAppendToOneRecording) {
    std::string dir = temp_dir();
    std::string cast_path = dir + "/script.cast";
    RecordedRun one = run_recorded("fenk", {"+17", "/2"}, "", cast_path, dir);
    // Read before the second run so that its event count marks the border: with n events here,
    // index n in the joined file is the second run's first event.
    Cast after_one = cast_read(file_read(cast_path));
    RecordedRun two = run_recorded("velk", {"Second program"}, "<wait 500ms>x", cast_path, dir);
    std::string text = file_read(cast_path);
    Cast both = cast_read(text);
    EXPECT_EQ(both.problem, "");
    // The header opens with the version key, whose quote is at offset 1. Searching from offset 2
    // passes over that one and would find a second header.
    EXPECT_EQ(text.find("\"version\"", 2), std::string::npos) << "one header only";
    // Fatal on failure, because the index used below exists only if the second run added events.
    ASSERT_GT(both.times.size(), after_one.times.size());
    for (std::size_t i = 1; i < both.times.size(); ++i) EXPECT_LE(both.times[i - 1], both.times[i]) << i;
    // The second run starts where the first one's last event stands.
    EXPECT_GE(both.times[after_one.times.size()], after_one.times.back());
    // Both runs are replayed in a row but compared with the second report alone, so nothing of the
    // first screen may show through.
    EXPECT_EQ(replay_mismatch(both.output, two.report), "");
    std::remove(cast_path.c_str());
    ::rmdir(dir.c_str());
}

TEST(Recording, AFileItCannotUseChangesNothingButIsReportedOnce) {
    std::string dir = temp_dir();
    // The yardstick is a run that records normally; the cases below differ from it just in the
    // recording path.
    RecordedRun plain = run_recorded("velk", {"/ask", "Still?"}, "<wait 1s>y", dir + "/plain.cast", dir);
    std::string not_a_cast = "this is not a recording\n";
    file_write(dir + "/notes.txt", not_a_cast);
    // A valid header followed by an event cut off inside its string, with no closing bracket or
    // newline.
    file_write(dir + "/cut.cast", "{\"version\": 2, \"width\": 80, \"height\": 25}\n[0.5, \"o\", \"ab");
    ::mkdir((dir + "/locked").c_str(), 0500);
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {dir + "/notes.txt", "not an asciicast v2 recording"},
        {dir + "/cut.cast", "not an asciicast v2 recording"},
        {dir + "/missing/run.cast", "No such file or directory"},
        {dir + "/locked/run.cast", geteuid() == 0 ? "" : "Permission denied"},
        {dir, "it is a directory"},
    };
    for (const Case& c : cases) {
        // Taken before the run, so the comparison below shows that the refused file was left
        // untouched.
        std::string before = file_read(c.path);
        RecordedRun r = run_recorded("velk", {"/ask", "Still?"}, "<wait 1s>y", c.path, dir);
        EXPECT_EQ(r.run.status, plain.run.status) << c.path;
        EXPECT_EQ(r.report["screen"], plain.report["screen"]) << c.path;
        EXPECT_EQ(r.report["elapsed_us"], plain.report["elapsed_us"]) << c.path;
        // The status, screen and time checks above hold for root as well; just the checks on the
        // note and the unchanged file are skipped.
        if (*c.says == 0) continue;  // root writes anywhere
        EXPECT_EQ(file_read(c.path), before) << c.path;
        std::size_t at = r.run.err.find("could not record to " + c.path);
        EXPECT_NE(at, std::string::npos) << r.run.err;
        // Starting one past the first hit makes any match here a second note.
        EXPECT_EQ(r.run.err.find("could not record", at + 1), std::string::npos) << "reported once: " << r.run.err;
        EXPECT_NE(r.run.err.find(c.says), std::string::npos) << r.run.err;
    }
    // The directories can be removed only when empty. The file in the locked one exists just when
    // the test runs as root, and a failed removal of the others is ignored.
    for (const char* name : {"plain.cast", "notes.txt", "cut.cast", "locked/run.cast"}) std::remove((dir + "/" + name).c_str());
    ::rmdir((dir + "/locked").c_str());
    ::rmdir(dir.c_str());
}

TEST(Recording, EventLinesAreJsonThatKeepsEveryByte) {
    // Mixes an escape sequence, JSON's own special characters, control bytes and a three-byte
    // UTF-8 character. A raw line feed inside the string would break the one-event-per-line
    // layout, and the parser below would reject it.
    std::string bytes = "\x1b[1;1H\"quoted\" back\\slash \x7f\t\r\n \xe2\x95\x90";
    std::string line = recording_event_line(1.5, bytes);
    ASSERT_EQ(line.back(), '\n');
    auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event, nlohmann::json({1.5, "o", bytes}));
}

}  // namespace

namespace {

// A list is accepted when each item has a number and a known unit, and it comes back in ascending
// microseconds: "300ms,100ms" gives 100000, 300000. A missing unit, an empty item after a comma, a
// sign and a too large number are refused.
TEST(TimedSnaps, TimesParseAndSnapsCatchAnEffectHalfWay) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint64_t> times_us;
    } cases[] = {
        {"1.5s", true, {1500000}},
        {"300ms,100ms", true, {100000, 300000}},
        {"0s", true, {0}},
        {"", false, {}},
        {"5", false, {}},
        {"1s,", false, {}},
        {"-1s", false, {}},
        {"2h", false, {}},
        {"99999999s", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> times;
        EXPECT_EQ(timed_snaps_parse(c.text, &times), c.ok) << c.text;
        // After a refusal the contents of the vector are not checked, so callers should not rely
        // on them.
        if (c.ok) {
            EXPECT_EQ(times, c.times_us) << c.text;
        }
    }

    // fenk never looks at the keyboard: only timed snaps see it at work.
    std::vector<uint8_t> screen = screen_filled('#', 0x4E);
    ProgramOptions options;
    options.screen = screen;
    // Given in reverse on purpose: the snaps must still come out as 50 ms, then 100 ms.
    options.env = {"BATKIT_SNAP_AT=100ms,50ms"};
    ProgramRun run = run_program("fenk", {"+31", "/hz"}, options);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const auto& snaps = run.report["snaps"];
    ASSERT_EQ(snaps.size(), 2u);
    // A snap may come later than the time asked for, but not earlier.
    EXPECT_GE(snaps[0]["t_us"].get<uint64_t>(), 50000u);
    EXPECT_GE(snaps[1]["t_us"].get<uint64_t>(), 100000u);
    EXPECT_LT(snaps[1]["t_us"].get<uint64_t>(), run.report["elapsed_us"].get<uint64_t>());
    // Half-way: some cells still hold the old screen, some are cleared.
    int old_cells = 0, cleared = 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            // Each comparison adds 0 or 1. The colour 31 of a cleared cell is the "+31" argument.
            old_cells += report_char(snaps[1], row, col) == '#' && report_attr(snaps[1], row, col) == 0x4E;
            cleared += report_char(snaps[1], row, col) == ' ' && report_attr(snaps[1], row, col) == 31;
        }
    EXPECT_GT(old_cells, 0);
    EXPECT_GT(cleared, 0);
    // A time that does not parse ends the run with status 125.
    options.env = {"BATKIT_SNAP_AT=soon"};
    EXPECT_EQ(run_program("fenk", {"+31"}, options).status, 125);
}

}  // namespace
