// torquine's command-line decision: the forms by argument count, the
// colours of both screens, the backdrop rule and the menus it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/clock_text.h"
#include "menu/command_line.h"
#include "menu/page_plan.h"
#include "platform/machine.h"

namespace {

using namespace torquine;

// Builds the argument array that main would get: the program name first, a null pointer last, and
// a count that includes the name but not the null. The pointers lead into args, which lives until
// the call returns.
Plan decide(std::vector<std::string> args, uint16_t segment = kColorSegment) {
    std::vector<const char*> argv = {"torquine"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return command_line_decide(static_cast<int>(args.size()) + 1, argv.data(), segment);
}

// A leading "+31" selects the colour form: five numbers, then a title, then selections. Five
// arguments are therefore an error, six lack selections and seven make a menu. In the plain form
// two arguments just clear the screen and a third makes the menu.
TEST(TorquineCommandLine, FormsByArgumentCount) {
    struct Case {
        std::vector<std::string> args;
        Action action;
    } cases[] = {
        {{}, Action::kUsage},
        {{"/c"}, Action::kColorChart},
        {{"/C"}, Action::kColorChart},
        {{"COLOR"}, Action::kColorChart},
        {{"/color"}, Action::kArgumentFile},  // only "/c" and "color" are the chart
        {{"menus.txt@Games"}, Action::kArgumentFile},
        {{"176", "Main"}, Action::kClear},
        {{"176", "Main", "One"}, Action::kMenu},
        {{"+31", "14", "112", "48", "177"}, Action::kColorArgsError},
        {{"+31", "14", "112", "48", "177", "Title"}, Action::kNoSelections},
        {{"+31", "14", "112", "48", "177", "Title", "A"}, Action::kMenu},
    };
    // The message prints the first argument, which the empty case does not have.
    for (const Case& c : cases) EXPECT_EQ(decide(c.args).action, c.action) << (c.args.empty() ? "" : c.args[0]);
}

TEST(TorquineCommandLine, DefaultColoursBySegment) {
    Plan colour = decide({"176", "Main", "One", "Two", "Three"});
    EXPECT_EQ(colour.screen_attr, 0x30);
    EXPECT_EQ(colour.window_attr, 0x1B);
    EXPECT_EQ(colour.text_attr, 0x1F);
    EXPECT_EQ(colour.bar_attr, 0x70);
    EXPECT_EQ(colour.title, "Main");
    EXPECT_EQ(colour.selections, (std::vector<std::string>{"One", "Two", "Three"}));
    // The monochrome segment replaces the screen, window and text colours; the bar is 0x70 on
    // both.
    Plan mono = decide({"176", "Main", "One"}, kMonoSegment);
    EXPECT_EQ(mono.screen_attr, 0x07);
    EXPECT_EQ(mono.window_attr, 0x0F);
    EXPECT_EQ(mono.text_attr, 0x07);
    EXPECT_EQ(mono.bar_attr, 0x70);
}

// The numbers are window, text, bar, screen and backdrop. 31 is 0x1F, and text 14 (0x0E) takes the
// window's background 0x10 to become 0x1E. 112 is 0x70 and 48 is 0x30.
TEST(TorquineCommandLine, ColourFormTakesTheWindowBackgroundForText) {
    Plan plan = decide({"+31", "14", "112", "48", "177", "Title", "A", "B"});
    EXPECT_EQ(plan.window_attr, 0x1F);
    EXPECT_EQ(plan.text_attr, 0x1E);
    EXPECT_EQ(plan.bar_attr, 0x70);
    EXPECT_EQ(plan.screen_attr, 0x30);
    EXPECT_EQ(plan.backdrop_char, 177);
    EXPECT_EQ(plan.title, "Title");
    EXPECT_EQ(plan.selections.size(), 2u);
    // On a monochrome screen the given colours give way to the same four values as in the plain
    // form.
    Plan mono = decide({"+31", "14", "112", "48", "177", "Title", "A", "B"}, kMonoSegment);
    EXPECT_EQ(mono.window_attr, 0x0F);
    EXPECT_EQ(mono.text_attr, 0x07);
    EXPECT_EQ(mono.bar_attr, 0x70);
    EXPECT_EQ(mono.screen_attr, 0x07);
}

// A first argument that starts with a digit is a character number read up to the first non-digit,
// so "1st" is 1. 300 is kept whole and not cut to a byte here. Anything else, "-5" included, is
// backdrop text.
TEST(TorquineCommandLine, BackdropRule) {
    struct Case {
        const char* arg;
        bool is_text;
        uint16_t fill;
    } cases[] = {
        {"176", false, 176}, {"1st", false, 1}, {"300", false, 300}, {"Hello there", true, 0}, {"-5", true, 0},
    };
    for (const Case& c : cases) {
        Plan plan = decide({c.arg, "T", "A"});
        EXPECT_EQ(plan.backdrop_is_text, c.is_text) << c.arg;
        if (c.is_text) {
            EXPECT_EQ(plan.backdrop_text, c.arg);
        } else {
            EXPECT_EQ(plan.backdrop_char, c.fill) << c.arg;
        }
    }
}

TEST(TorquineCommandLine, SelectionCountLimits) {
    std::vector<std::string> args = {"176", "T"};
    // 48 selections fill three pages of 16; the next one must be refused rather than dropped.
    for (int i = 1; i <= 48; ++i) args.push_back("S" + std::to_string(i));
    EXPECT_EQ(decide(args).action, Action::kMenu);
    args.push_back("S49");
    EXPECT_EQ(decide(args).action, Action::kTooManySelections);
}

// An argument file's list is read by its forms whatever its length.
TEST(TorquineCommandLine, ArgumentFileListsOfAnyLength) {
    // Slot 0 stands where the program name would be and is counted, so the list proper starts at
    // index 1.
    const char* one[] = {"", "176", nullptr};
    EXPECT_EQ(command_line_decide_forms(2, one, kColorSegment).action, Action::kNoSelections);
    const char* two[] = {"", "176", "Title", nullptr};
    // The same two arguments on the command line would be kClear; read as a file's list they are a
    // menu without selections.
    EXPECT_EQ(command_line_decide_forms(3, two, kColorSegment).action, Action::kNoSelections);
    const char* none[] = {"", nullptr};
    EXPECT_EQ(command_line_decide_forms(1, none, kColorSegment).action, Action::kNoSelections);
    const char* three[] = {"", "176", "Title", "Only", nullptr};
    Plan plan = command_line_decide_forms(4, three, kColorSegment);
    EXPECT_EQ(plan.action, Action::kMenu);
    EXPECT_EQ(plan.selections, std::vector<std::string>{"Only"});
}

}  // namespace
