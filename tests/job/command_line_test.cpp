// skeldon's command-line decision, run parser and box arguments, without a
// screen: which option each argument list reaches, and what it reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "job/box.h"
#include "job/cell_run.h"
#include "job/command_line.h"

namespace {

using namespace skeldon;

// Each argument list here goes straight to the parsing code, with no program started and no screen
// touched. The option tests pass through decide, which builds an argv, calls command_line_decide
// and has describe turn the resulting Plan into a short text that the table can spell out. The run
// and box tests skip that dispatcher and call cell_run_parse and box_parse on the arguments that
// follow an option name. All three parsers receive kTopLeft as the fallback colour, so 1e in an
// expected value means that no usable colour was given.
constexpr uint8_t kTopLeft = 0x1E;

// A plan in a few words, so a table of cases can say what it expects.
std::string describe(const Plan& p) {
    // The buffer starts uninitialised and the final return reads it, so a case that ends in break
    // must have written it first. Cases without numbers return their word directly. A new action
    // needs one or the other.
    char text[96];
    // The suffix carries its own leading space, so a plan that leaves the switch alone prints
    // nothing extra: "xor 08" against "xor 80 blink". That is how "/blink" and "/bbrt" stay
    // distinguishable although both have mask 80.
    const char* blink = p.blink == BlinkSwitch::kBlink ? " blink" : p.blink == BlinkSwitch::kBright ? " bright" : "";
    switch (p.action) {
        case Action::kUsage: return "usage";
        case Action::kChart: return "chart";
        case Action::kPrintScreen: return "prtsc";
        case Action::kCursorToggle: return "crsr";
        case Action::kCursorMove: std::snprintf(text, sizeof text, "move %d %d", p.row, p.col); break;
        case Action::kCursorSize: std::snprintf(text, sizeof text, "size %d %d", p.start, p.end); break;
        case Action::kScreenXor: std::snprintf(text, sizeof text, "xor %02x%s", p.mask, blink); break;
        case Action::kScreenColour: std::snprintf(text, sizeof text, "colour %02x", p.attr); break;
        case Action::kScreenFill:
            // The tile flag decides which field holds the content: text when it is set, the single
            // character code otherwise. "/vstr AB" therefore reads "tile 'AB' 1e" and "/vstr 65"
            // reads "fill 65 1e".
            if (p.tile) std::snprintf(text, sizeof text, "tile '%s' %02x", p.text, p.attr);
            else std::snprintf(text, sizeof text, "fill %d %02x", p.character, p.attr);
            break;
        case Action::kCounterSet: std::snprintf(text, sizeof text, "set '%s'", p.text); break;
        case Action::kCounterStep: std::snprintf(text, sizeof text, "step %+d", p.step); break;
        case Action::kCounterRemove: return "remove";
        case Action::kRun:
            // The cell is printed as four hex digits, attribute first and character second: colour
            // +30 with 'A' is 1e41. It stays 0000 in the plans for "/line" and "/scolr", even when
            // a colour was given.
            std::snprintf(text, sizeof text, "run %c %d %d %d %04x effect %d mask %02x%s", p.run.vertical ? 'V' : 'H',
                          p.run.row, p.run.col, p.run.count, p.run.cell, static_cast<int>(p.effect), p.mask, blink);
            break;
        case Action::kBox:
        case Action::kRectangle:
            // Both shapes share one format, so the table also checks the fields a shape has no
            // argument for: code is 0 for "/sbox" and style is 0 for "/chbx".
            std::snprintf(text, sizeof text, "%s %d %d %d %d style %d attr %02x code %d",
                          p.action == Action::kBox ? "box" : "rect", p.box.top, p.box.left, p.box.bottom,
                          p.box.right, p.box.style, p.box.attr, p.box.code);
            break;
        case Action::kRefused: std::snprintf(text, sizeof text, "refused %d", p.status); break;
    }
    return text;
}

// The pointers in argv lead into the strings of args, which the by-value parameter keeps alive
// until describe has returned. The closing null is in the array but not in the count: for {"/c"}
// argv has three entries and the count passed is 2.
std::string decide(std::vector<std::string> args) {
    std::vector<const char*> argv{"skeldon"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return describe(command_line_decide(static_cast<int>(argv.size()) - 1, argv.data(), kTopLeft));
}

// The brackets keep an empty argument visible in a failure message: {"/vstr", ""} becomes
// "[/vstr][]".
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "]";
    return text;
}

// The dispatcher: names without regard to case, each only with its
// argument counts; everything else is the usage page.
TEST(SkeldonCommandLine, ChoosesTheOptionByNameAndArgumentCount) {
    // The plan text must match describe's formats exactly, including the two-digit hex of
    // attributes and masks. Numbers in the arguments are decimal, so "+31" shows up as 1f and
    // "+112" as 70. Box corners are expected sorted: "10 40 2 5" gives "2 5 10 40". A refusal
    // shows the status it leaves, 30 for a box row of 30 but 0 for a run of 2001 cells.
    struct Case {
        std::vector<std::string> args;
        std::string plan;
    } cases[] = {
        {{}, "usage"},
        {{"/nosuch"}, "usage"},
        {{"blink"}, "usage"},
        {{"/c"}, "chart"},
        {{"/C"}, "chart"},
        {{"/c", "x"}, "usage"},
        {{"color"}, "usage"},
        {{"/prtsc"}, "prtsc"},
        {{"/crsr"}, "crsr"},
        {{"/crsr", "1"}, "usage"},
        {{"/nvrt"}, "xor 7f"},
        {{"/blink"}, "xor 80 blink"},
        {{"/BLINK"}, "xor 80 blink"},
        {{"/blink", "1"}, "usage"},
        {{"/brgt"}, "xor 08"},
        {{"/bbrt"}, "xor 80 bright"},
        {{"/inc"}, "step +1"},
        {{"/Dec"}, "step -1"},
        {{"/dcntr"}, "remove"},
        {{"/dcntr", "1"}, "usage"},
        {{"/inc", "1"}, "usage"},
        // The counter's value text: as typed in 0-255, else "255".
        {{"/cntr"}, "set '0'"},
        {{"/cntr", "300"}, "set '255'"},
        {{"/cntr", "-1"}, "set '255'"},
        {{"/cntr", "007"}, "set '007'"},
        {{"/cntr", "5abc"}, "set '5abc'"},
        {{"/cntr", "abc"}, "set 'abc'"},
        {{"/cntr", "1", "2"}, "usage"},
        // "/vstr": a leading digit makes a character code (above 255: 1).
        {{"/vstr", "65"}, "fill 65 1e"},
        {{"/vstr", "300"}, "fill 1 1e"},
        {{"/vstr", "1st"}, "fill 1 1e"},
        {{"/vstr", "AB"}, "tile 'AB' 1e"},
        {{"/vstr", "+31", "Hello"}, "tile 'Hello' 1f"},
        {{"/vstr", "31", "Hello"}, "tile 'Hello' 1f"},
        {{"/vstr", "0", "Hello"}, "tile 'Hello' 1e"},
        {{"/vstr", "+0", "66"}, "fill 66 1e"},
        {{"/vstr", "a", "b", "c"}, "usage"},
        // "/colr": 0 or no number is the usage page; 256 is black on black.
        {{"/colr", "0"}, "usage"},
        {{"/colr", "abc"}, "usage"},
        {{"/colr", "256"}, "colour 00"},
        {{"/colr", "+30"}, "colour 1e"},
        {{"/colr"}, "usage"},
        // "/mvcur": both begin with a digit, on the screen.
        {{"/mvcur", "5x", "7"}, "move 5 7"},
        {{"/mvcur", "24", "79"}, "move 24 79"},
        {{"/mvcur", "25", "0"}, "usage"},
        {{"/mvcur", "0", "80"}, "usage"},
        {{"/mvcur", "a", "1"}, "usage"},
        {{"/mvcur", " 1", "1"}, "usage"},
        {{"/mvcur", "40000", "0"}, "usage"},  // wraps to a negative 16-bit number
        {{"/mvcur", "1"}, "usage"},
        // "/cursz": out-of-range lines become 10 and 11.
        {{"/cursz", "20", "13"}, "size 10 13"},
        {{"/cursz", "-1", "14"}, "size 10 11"},
        {{"/cursz", "0", "0"}, "size 0 0"},
        // The run options by their counts.
        {{"/sblink", "0", "0"}, "run H 0 0 1 0000 effect 0 mask 80 blink"},
        {{"/sbbrt", "0", "0"}, "run H 0 0 1 0000 effect 0 mask 80 bright"},
        {{"/sbrgt", "h", "1", "2", "3"}, "run H 1 2 3 0000 effect 0 mask 08"},
        {{"/snvrt", "V", "1", "2", "3"}, "run V 1 2 3 0000 effect 0 mask 7f"},
        {{"/sblink", "1", "2", "3", "4", "5"}, "usage"},
        {{"/sblink", "1"}, "usage"},
        {{"/scolr", "+14", "1", "2"}, "run H 1 2 1 0000 effect 1 mask 00"},
        {{"/scolr", "1", "2"}, "usage"},
        {{"/scolr", "+1", "H", "1", "2", "3", "4"}, "usage"},
        {{"/schr", "+30", "H", "5", "10", "3", "A"}, "run H 5 10 3 1e41 effect 2 mask 00"},
        {{"/line", "+14", "V", "3", "40", "5"}, "run V 3 40 5 0000 effect 3 mask 00"},
        {{"/schr", "1", "2", "3", "4", "5", "6", "7"}, "usage"},
        {{"/scolr", "H", "0", "0", "2001"}, "refused 0"},
        {{"/sbox", "2", "5", "10", "40"}, "box 2 5 10 40 style 0 attr 1e code 0"},
        {{"/SBOX", "+31", "D", "10", "40", "2", "5"}, "box 2 5 10 40 style 3 attr 1f code 0"},
        {{"/sbox", "2", "5", "30", "40"}, "refused 30"},
        {{"/sbox", "2", "5"}, "usage"},
        {{"/chbx", "+112", "176", "0", "0", "24", "79"}, "rect 0 0 24 79 style 0 attr 70 code 176"},
        {{"/chbx", "300", "1", "1", "1", "1"}, "rect 1 1 1 1 style 0 attr 1e code 1"},
        {{"/chbx", "1", "2", "3", "4", "5", "6", "7"}, "usage"},
    };
    // A mismatch is recorded without leaving the loop, so one run of the test reports every wrong
    // row of the table.
    for (const Case& c : cases) EXPECT_EQ(decide(c.args), c.plan) << joined(c.args);
}

// One argument list and what cell_run_parse must read from it. When ok is false the fields after
// it are not compared, and the zeros in those rows only fill the places.
struct RunCase {
    std::vector<std::string> args;
    bool ok;
    bool vertical;
    int row, col, count;
    // The attribute is in the high byte and the character in the low byte. Without a character
    // argument the whole value is 0, even when a colour was given.
    uint16_t cell;
};

// The assertion sits in a function of its own, so a wrong accept or refuse decision leaves just
// this case and the caller's loop goes on to the next one.
void check_run(const RunCase& c) {
    // These lists hold neither the program name nor the option name, and there is no closing null,
    // so the count passed along is the one thing that marks their end.
    std::vector<const char*> args;
    for (const std::string& a : c.args) args.push_back(a.c_str());
    CellRun run;
    bool ok = cell_run_parse(args.data(), static_cast<int>(args.size()), kTopLeft, &run);
    ASSERT_EQ(ok, c.ok) << joined(c.args);
    // A refusal that was expected ends the check here, because the contents of run are not part of
    // the contract then.
    if (!ok) return;
    EXPECT_EQ(run.vertical, c.vertical) << joined(c.args);
    EXPECT_EQ(run.row, c.row) << joined(c.args);
    EXPECT_EQ(run.col, c.col) << joined(c.args);
    EXPECT_EQ(run.count, c.count) << joined(c.args);
    EXPECT_EQ(run.cell, c.cell) << joined(c.args);
}

// The count slot is the argument after the column and counts only after a
// direction letter; the character is a "+code" up to 255 or a first character.
TEST(SkeldonCellRun, ReadsColourDirectionCountSlotAndCharacter) {
    // Colours keep their low 8 bits: +300 becomes 300 - 256 = 44, while +256 becomes 0 and falls
    // back to kTopLeft just as +0 does. A number without a plus sign in the character place gives
    // its first digit, so "65" is '6' and the cell is 0x1E36. Horizontal counts are accepted from
    // 0 to 2000 and vertical ones from 0 to 25.
    RunCase cases[] = {
        {{"+30", "H", "5", "10", "3", "A"}, true, false, 5, 10, 3, 0x1E41},
        {{"H", "5", "10", "3", "+200"}, true, false, 5, 10, 3, kTopLeft << 8 | 200},
        {{"5", "10", "1", "65"}, true, false, 5, 10, 1, kTopLeft << 8 | '6'},
        {{"5", "10", "A"}, true, false, 5, 10, 1, 0},      // A is in the count slot
        {{"5", "10", "9", "A"}, true, false, 5, 10, 1, kTopLeft << 8 | 'A'},  // 9 passed over
        {{"+30", "H", "5", "10", "3", "+256"}, false, false, 0, 0, 0, 0},
        {{"+30", "H", "5", "10", "3", "+255"}, true, false, 5, 10, 3, 0x1EFF},
        {{"V", "5", "10", "3"}, true, true, 5, 10, 3, 0},
        {{"v", "5", "10"}, true, true, 5, 10, 1, 0},     // direction, no count: 1
        {{"Hello", "5", "10", "2"}, true, false, 5, 10, 2, 0},  // any word beginning with H
        {{"+0", "1", "2", "3", "x"}, true, false, 1, 2, 1, kTopLeft << 8 | 'x'},
        {{"+256", "1", "2", "3", "x"}, true, false, 1, 2, 1, kTopLeft << 8 | 'x'},
        {{"+300", "1", "2", "3", "x"}, true, false, 1, 2, 1, 44 << 8 | 'x'},
        {{"+14", "1", "2", "3", "\xE9"}, true, false, 1, 2, 1, 0x0EE9},  // unsigned character
        {{"+14", "1", "2", "3", ""}, true, false, 1, 2, 1, 0x0E00},
        {{"H", "0", "0", "2000"}, true, false, 0, 0, 2000, 0},
        {{"H", "0", "0", "2001"}, false, false, 0, 0, 0, 0},
        {{"H", "0", "0", "-1"}, false, false, 0, 0, 0, 0},
        {{"H", "0", "0", "0"}, true, false, 0, 0, 0, 0},
        {{"V", "0", "0", "25"}, true, true, 0, 0, 25, 0},
        {{"V", "0", "0", "26"}, false, false, 0, 0, 0, 0},
        {{"25", "0"}, false, false, 0, 0, 0, 0},
        {{"-1", "0"}, false, false, 0, 0, 0, 0},
        {{"0", "80"}, false, false, 0, 0, 0, 0},
        {{"24", "79"}, true, false, 24, 79, 1, 0},
        {{"+31", "H"}, true, false, 0, 0, 1, 0},  // missing numbers read as 0
    };
    for (const RunCase& c : cases) check_run(c);
}

// Styles by first letter ("SD" and "DS" in full), corners in either order,
// the first coordinate out of range refused with its low 8 bits.
TEST(SkeldonBox, ReadsStyleCornersAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        // When true, the argument before the corners is a character code instead of a style. Codes
        // outside the byte range, such as 300 and -5, are expected to become 1.
        bool with_code;
        // -1 stands for an accepted box. Any other value is the low byte of the first coordinate
        // that was refused: -1 gives 255 and 300 gives 44.
        int status;
        // Corners are expected in sorted order, and a missing one counts as 0. For "2 5 10" the
        // right edge is 0, which then swaps with the left edge 5 and gives columns 0 to 5.
        BoxPlan box;
    } cases[] = {
        {{"2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxSingle, kTopLeft, 0}},
        {{"+31", "D", "10", "40", "2", "5"}, false, -1, {2, 5, 10, 40, kBoxDouble, 0x1F, 0}},
        {{"sd", "2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxDoubleSides, kTopLeft, 0}},
        {{"SD", "2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxDoubleSides, kTopLeft, 0}},
        {{"Ds", "2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxDoubleTopBottom, kTopLeft, 0}},
        {{"double", "2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxDouble, kTopLeft, 0}},
        {{"sdx", "2", "5", "10", "40"}, false, -1, {2, 5, 10, 40, kBoxSingle, kTopLeft, 0}},
        {{"2", "5", "10"}, false, -1, {2, 0, 10, 5, kBoxSingle, kTopLeft, 0}},
        {{"2", "5", "30", "40"}, false, 30, {}},
        {{"-1", "5", "3", "40"}, false, 255, {}},
        {{"2", "80", "30", "40"}, false, 80, {}},  // the first refused value counts
        {{"+112", "176", "0", "0", "24", "79"}, true, -1, {0, 0, 24, 79, kBoxSingle, 0x70, 176}},
        {{"300", "1", "1", "1", "1"}, true, -1, {1, 1, 1, 1, kBoxSingle, kTopLeft, 1}},
        {{"-5", "1", "1", "1", "1"}, true, -1, {1, 1, 1, 1, kBoxSingle, kTopLeft, 1}},
        {{"65", "24", "79", "0", "0"}, true, -1, {0, 0, 24, 79, kBoxSingle, kTopLeft, 65}},
        {{"65", "1", "1", "1", "300"}, true, 300 & 0xFF, {}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args;
        for (const std::string& a : c.args) args.push_back(a.c_str());
        BoxPlan box;
        int status = box_parse(args.data(), static_cast<int>(args.size()), kTopLeft, c.with_code, &box);
        // Unlike the run test, this assertion stands in the test body itself, so the first wrong
        // status ends the whole table.
        ASSERT_EQ(status, c.status) << joined(c.args);
        // Zero counts as a refusal as well, since the low byte of a refused coordinate can be 0.
        // The box is compared solely for negative statuses.
        if (status >= 0) continue;
        // Putting the seven fields into vectors compares them in one step and prints both sets
        // together on a failure, without needing an equality operator on BoxPlan.
        EXPECT_EQ(std::vector<int>({box.top, box.left, box.bottom, box.right, box.style, box.attr, box.code}),
                  std::vector<int>({c.box.top, c.box.left, c.box.bottom, c.box.right, c.box.style, c.box.attr,
                                    c.box.code}))
            << joined(c.args);
    }
}

}  // namespace
