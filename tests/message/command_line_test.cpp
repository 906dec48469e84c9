// Command-line forms of velk: which form an argument list takes, the colours
// and backdrop it gives and the message lines it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/velk.h"
#include "platform/machine.h"

using namespace velk;

namespace {

// Stands in for the information pages: one line naming the page; the
// questions and inputs have no page lines.
void fake_page(int page_type, Plan& plan) {
    // These kinds return before the result is touched as well, so the plan for a question holds
    // the caller's lines alone.
    if (page_type == kPageAsk || page_type == kPageTimedAsk || page_type == kPageShortAsk ||
        page_type == kPageInput || page_type == kPageErrorlevel)
        return;
    plan.lines.push_back("page " + std::to_string(page_type));
    // Setting a result for one page only lets a test see that what the callback writes into the
    // plan reaches the caller.
    if (page_type == kPageDisk) plan.result = 3;
}

// Builds a C-style argument list in which "velk" takes position 0, so args[0] is position 1. The
// count leaves out the closing null: {"/ask", "Go on?"} gives a count of 3 and four pointers. The
// pointers borrow from args and are good for this call only.
Plan analyse(const std::vector<std::string>& args, uint16_t segment = kColorSegment) {
    std::vector<const char*> argv{"velk"};
    // The reference matters: a copy of each string would die at the end of its pass and leave its
    // c_str() dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return command_line_decide(static_cast<int>(args.size()) + 1, argv.data(), segment, fake_page);
}

using Lines = std::vector<std::string>;

// Letter case does not matter, and a further argument can change the reading: "/h" alone asks for
// help, but "/h" with "Hello" draws a message.
TEST(CommandLine, HelpChartAndArgumentFileForms) {
    struct Case {
        std::vector<std::string> args;
        Action action;
    } cases[] = {
        {{}, Action::kHelp},
        {{"/h"}, Action::kHelp},
        {{"/?"}, Action::kHelp},
        {{"?"}, Action::kHelp},
        {{"/H"}, Action::kHelp},
        {{"/c"}, Action::kColorChart},
        {{"/COLOR"}, Action::kColorChart},
        {{"Hello"}, Action::kArgumentFile},
        {{"file.txt @main"}, Action::kArgumentFile},
        {{"/home/me/msgs.txt@MAIN"}, Action::kArgumentFile},  // a host path, no option
        {{"/h", "Hello"}, Action::kDraw},    // "/h" is the backdrop text then
        {{"/ask"}, Action::kDraw},
        {{"/x"}, Action::kDraw},
        {{"+31", "14", "48"}, Action::kColorArgsError},
    };
    for (const Case& c : cases) {
        // An empty list has no args[0] to name the case by.
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(analyse(c.args).action, c.action) << name << " with " << c.args.size() << " arguments";
    }
}

// A known option at position 1 stands where colours or a backdrop would, so both come from
// defaults chosen by the segment: a text backdrop in colour, a fill character in mono.
TEST(CommandLine, OptionsAtTheFirstPositionTakeDefaultColours) {
    Plan color = analyse({"/ask", "Go on?"});
    EXPECT_EQ(color.prompt_kind, kPromptYesNo);
    EXPECT_EQ(color.page_type, kPageAsk);
    EXPECT_EQ(color.lines, Lines{"Go on?"});
    EXPECT_TRUE(color.backdrop_is_text);
    EXPECT_EQ(color.backdrop_text, "* Message * ");
    EXPECT_EQ(color.backdrop_attr, 0x30);
    EXPECT_EQ(color.window_attr, 0x1B);
    EXPECT_EQ(color.text_attr, 0x1F);

    Plan mono = analyse({"/TD"}, kMonoSegment);
    EXPECT_EQ(mono.page_type, kPageTimeDate);
    EXPECT_EQ(mono.lines, Lines{"page 1"});
    EXPECT_FALSE(mono.backdrop_is_text);
    EXPECT_EQ(mono.fill_char, 0xB2);
    EXPECT_EQ(mono.backdrop_attr, 0x07);
    EXPECT_EQ(mono.window_attr, 0x0F);
    EXPECT_EQ(mono.text_attr, 0x07);
}

// The mixed case of "/SASK" and "/Erl" also checks that options match whatever their case.
TEST(CommandLine, EveryOptionGivesItsPromptKindAndPageType) {
    struct Case {
        const char* option;
        int prompt_kind, page_type;
    } cases[] = {
        {"/td", 0, 1},  {"/dsk", 0, 2},  {"/env", 0, 4},   {"/mem", 0, 11}, {"/eqp", 0, 8},
        {"/ask", 1, 5}, {"/task", 1, 9}, {"/SASK", 1, 10}, {"/npt", 2, 6},  {"/Erl", 3, 7},
    };
    for (const Case& c : cases) {
        Plan plan = analyse({c.option, "line"});
        EXPECT_EQ(plan.prompt_kind, c.prompt_kind) << c.option;
        EXPECT_EQ(plan.page_type, c.page_type) << c.option;
        // Only the last line is compared because page lines come first: "/td" leaves "page 1" and
        // then "line", while "/ask" leaves just "line".
        EXPECT_EQ(plan.lines.back(), "line") << c.option;
    }
    Plan disk = analyse({"/dsk"});
    EXPECT_EQ(disk.result, 3);
    EXPECT_EQ(disk.lines, Lines{"page 2"});
}

// Here the first argument is the backdrop, read as a character code if it is a number and as text
// otherwise. The lines start at position 2, or at position 3 if a known option stands between.
TEST(CommandLine, ScreenAsciiForm) {
    Plan number = analyse({"178", "Ready"});
    EXPECT_FALSE(number.backdrop_is_text);
    EXPECT_EQ(number.fill_char, 178);
    EXPECT_EQ(number.backdrop_attr, 0x07);
    EXPECT_EQ(number.window_attr, 0x0F);
    EXPECT_EQ(number.text_attr, 0x07);
    EXPECT_EQ(number.lines, Lines{"Ready"});

    Plan text = analyse({"Hello", "World"});
    EXPECT_TRUE(text.backdrop_is_text);
    EXPECT_EQ(text.backdrop_text, "Hello");
    EXPECT_EQ(text.lines, Lines{"World"});

    // A number above 255 keeps its high byte for the attribute.
    EXPECT_EQ(analyse({"4017", "x"}).fill_char, 4017);

    // The option after the backdrop empties what the first reading took.
    Plan input = analyse({"178", "/npt", "Name"});
    EXPECT_EQ(input.prompt_kind, kPromptText);
    EXPECT_EQ(input.lines, Lines{"Name"});

    // An unknown option there changes nothing: the first reading stands.
    Plan unknown = analyse({"178", "/xyz", "Hello"});
    EXPECT_EQ(unknown.page_type, kPagePlain);
    // All three arguments become lines here, even the backdrop "178", unlike the plain "178",
    // "Ready" form above. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(unknown.lines, (Lines{"178", "/xyz", "Hello"}));

    Plan help_word = analyse({"/h", "Hello"});
    EXPECT_EQ(help_word.backdrop_text, "/h");
    EXPECT_EQ(help_word.lines, Lines{"Hello"});
}

// The order is "+window", text colour, backdrop colour, backdrop, an optional option and then the
// lines. The text keeps the window's background: window 31 is 0x1F, so its high digit 1 joined
// with text colour 14 (0xE) gives 0x1E.
TEST(CommandLine, ColourForm) {
    Plan color = analyse({"+31", "14", "48", "Please", "Wait"});
    EXPECT_EQ(color.window_attr, 31);
    EXPECT_EQ(color.text_attr, 0x1E);
    EXPECT_EQ(color.backdrop_attr, 48);
    EXPECT_EQ(color.backdrop_text, "Please");
    EXPECT_EQ(color.lines, Lines{"Wait"});

    // In mono the three colours give way to fixed attributes, but they still use up their
    // positions, so "Wait" remains the only line.
    Plan mono = analyse({"+31", "14", "48", "Please", "Wait"}, kMonoSegment);
    EXPECT_EQ(mono.window_attr, 0x0F);
    EXPECT_EQ(mono.text_attr, 0x07);
    EXPECT_EQ(mono.backdrop_attr, 0x07);
    EXPECT_EQ(mono.lines, Lines{"Wait"});

    Plan option = analyse({"+112", "1", "7", "219", "/erl", "Pick"});
    // 112 is 0x70, and its high digit with text colour 1 gives 0x71.
    EXPECT_EQ(option.text_attr, 0x71);
    EXPECT_EQ(option.fill_char, 219);
    EXPECT_EQ(option.page_type, kPageErrorlevel);
    EXPECT_EQ(option.lines, Lines{"Pick"});
}

// The action is still to draw, but none of the defaults that a known option brings are filled in,
// so the attributes and the fill character stay zero.
TEST(CommandLine, LoneUnknownOptionSetsNoColours) {
    Plan plan = analyse({"/x"});
    EXPECT_EQ(plan.action, Action::kDraw);
    EXPECT_EQ(plan.backdrop_attr, 0);
    EXPECT_EQ(plan.window_attr, 0);
    EXPECT_EQ(plan.text_attr, 0);
    EXPECT_FALSE(plan.backdrop_is_text);
    EXPECT_EQ(plan.fill_char, 0);
    EXPECT_TRUE(plan.lines.empty());
}

TEST(CommandLine, TakingLines) {
    // An empty argument ends the lines.
    EXPECT_EQ(analyse({"/ask", "one", "", "three"}).lines, Lines{"one"});

    // A line of 71 characters is passed over, one of 70 kept.
    std::string seventy(70, 'a'), seventy_one(71, 'b');
    EXPECT_EQ(analyse({"/ask", seventy_one, seventy}).lines, Lines{seventy});

    // Arguments at position 30 and later are passed over.
    std::vector<std::string> many{"/ask"};
    // Each label carries its own argument position, since "/ask" holds position 1. Positions 2 to
    // 29 are taken, which makes 28 lines ending in "L29".
    for (int i = 2; i <= 35; ++i) many.push_back("L" + std::to_string(i));
    Plan plan = analyse(many);
    // The assertion stops the test here on a wrong size, so back() is not called on an empty list.
    ASSERT_EQ(plan.lines.size(), 28u);
    EXPECT_EQ(plan.lines.back(), "L29");
}

// The limit of thirty holds for page and user lines together: 29 page lines leave room for
// "user1", and "user2" is dropped although its position is only 3.
TEST(CommandLine, PageLinesCountTowardsThirty) {
    auto full_page = [](int, Plan& plan) {
        for (int i = 0; i < 29; ++i) plan.lines.push_back("p");
    };
    const char* argv[] = {"velk", "/env", "user1", "user2", nullptr};
    Plan plan = command_line_decide(4, argv, kColorSegment, full_page);
    ASSERT_EQ(plan.lines.size(), 30u);
    EXPECT_EQ(plan.lines.back(), "user1");
}

TEST(CommandLine, ArgumentListFromAFileWithOneArgument) {
    // A loaded list of one argument is not taken for another file name.
    const char* argv[] = {"", "Hello", nullptr};
    // This entry point goes straight to the drawing forms, whereas command_line_decide reads a
    // lone "Hello" as an argument file.
    Plan plan = command_line_decide_forms(2, argv, kColorSegment, fake_page);
    EXPECT_EQ(plan.action, Action::kDraw);
    EXPECT_EQ(plan.backdrop_text, "Hello");
    EXPECT_TRUE(plan.lines.empty());

    const char* empty[] = {"", nullptr};
    // With nothing after position 0 the result is again a drawing, not the help that
    // command_line_decide gives for no arguments.
    EXPECT_EQ(command_line_decide_forms(1, empty, kColorSegment, fake_page).action, Action::kDraw);
}

}  // namespace
