// Command-line analysis: which form the arguments take, the colours and
// backdrop they give, the option at the one position the form leaves for it,
// and the message lines. Pure: the information pages are built through the
// PageBuilder the caller hands in.
#include <cstring>

#include "common/number.h"
#include "common/text.h"
#include "message/velk.h"
#include "platform/machine.h"

namespace velk {

namespace {

struct OptionEntry {
    const char* name;
    int prompt_kind;
    int page_type;
};

// The options, each with the prompt kind and page type it gives the window.
constexpr OptionEntry kOptions[] = {
    {"/td", kPromptKey, kPageTimeDate},      {"/dsk", kPromptKey, kPageDisk},
    {"/env", kPromptKey, kPageEnvironment},  {"/mem", kPromptKey, kPageMemory},
    {"/eqp", kPromptKey, kPageEquipment},    {"/ask", kPromptYesNo, kPageAsk},
    {"/task", kPromptYesNo, kPageTimedAsk},  {"/sask", kPromptYesNo, kPageShortAsk},
    {"/npt", kPromptText, kPageInput},       {"/erl", kPromptNumber, kPageErrorlevel},
};

// The argument list being analysed; positions past its end read as "".
struct Arguments {
    int count;  // counts argv[0] too
    const char* const* values;

    const char* at(int position) const {
        if (position < 0 || position >= count || values[position] == nullptr) return "";
        return values[position];
    }
};

const OptionEntry* option_find(const char* word) {
    for (const OptionEntry& option : kOptions)
        if (text_same_ignoring_case(word, option.name)) return &option;
    return nullptr;
}

// Takes a[position], a[position+1], ... as lines up to the first empty one;
// an argument too long, past the list's room or at position 30 or later is
// passed over.
void lines_take(const Arguments& args, int position, Plan& plan) {
    for (int p = position;; ++p) {
        const char* text = args.at(p);
        if (text[0] == '\0') return;
        int length = static_cast<int>(std::strlen(text));
        if (length <= kMaxArgumentLine && static_cast<int>(plan.lines.size()) < kMaxMessageLines &&
            p < kMaxMessageLines)
            plan.lines.emplace_back(text);
    }
}

// Reads messages at position p: true when an option stands there.
bool messages_read(const Arguments& args, int position, Plan& plan, PageBuilder build_page) {
    const char* word = args.at(position);
    if (word[0] != '/') {
        plan.lines.clear();
        lines_take(args, position, plan);
        return false;
    }
    const OptionEntry* option = option_find(word);
    if (option == nullptr) return false;
    plan.prompt_kind = option->prompt_kind;
    plan.page_type = option->page_type;
    plan.lines.clear();
    if (build_page != nullptr) build_page(option->page_type, plan);
    lines_take(args, position + 1, plan);
    return true;
}

void colors_default(Plan& plan, uint16_t segment) {
    if (segment == kMonoSegment) {
        plan.backdrop_attr = 0x07;
        plan.window_attr = 0x0F;
        plan.text_attr = 0x07;
        plan.backdrop_is_text = false;
        plan.fill_char = 0xB2;
    } else {
        plan.backdrop_attr = 0x30;
        plan.window_attr = 0x1B;
        plan.text_attr = 0x1F;
        plan.backdrop_is_text = true;
        plan.backdrop_text = "* Message * ";
    }
}

void colors_plain(Plan& plan) {
    plan.backdrop_attr = 0x07;
    plan.window_attr = 0x0F;
    plan.text_attr = 0x07;
}

// A backdrop argument that starts with a decimal digit is a fill number;
// anything else is a text to tile.
void backdrop_read(const char* argument, Plan& plan) {
    if (argument[0] >= '0' && argument[0] <= '9') {
        plan.backdrop_is_text = false;
        plan.fill_char = static_cast<uint16_t>(number_parse(argument));
    } else {
        plan.backdrop_is_text = true;
        plan.backdrop_text = argument;
    }
}

// The "+window wndtxt screen screen-ascii" form and the "screen-ascii" form.
void backdrop_arguments(const Arguments& args, uint16_t segment, Plan& plan,
                        PageBuilder build_page) {
    if (args.at(1)[0] != '+') {
        colors_plain(plan);
        backdrop_read(args.at(1), plan);
        messages_read(args, 2, plan, build_page);
        return;
    }
    if (args.count < 5) {
        plan.action = Action::kColorArgsError;
        return;
    }
    if (segment == kMonoSegment) {
        colors_plain(plan);
    } else {
        uint16_t window = static_cast<uint16_t>(number_parse(args.at(1)));
        plan.window_attr = window;
        plan.text_attr = static_cast<uint16_t>((window & 0xF0) + (number_parse(args.at(2)) & 0x0F));
        plan.backdrop_attr = static_cast<uint16_t>(number_parse(args.at(3)));
    }
    backdrop_read(args.at(4), plan);
    messages_read(args, 5, plan, build_page);
}

// On a POSIX host an absolute file name begins with "/" too: a lone
// argument with a second "/" can be no option or switch, so it names an
// argument file ("/home/me/msgs.txt@MAIN").
bool host_path(const char* word) { return std::strchr(word + 1, '/') != nullptr; }

bool word_is(const char* word, const char* a, const char* b) {
    return text_same_ignoring_case(word, a) || text_same_ignoring_case(word, b);
}

}  // namespace

Plan command_line_decide_forms(int argc, const char* const* argv, uint16_t segment, PageBuilder build_page) {
    Arguments args{argc, argv};
    Plan plan;
    if (messages_read(args, 1, plan, build_page)) colors_default(plan, segment);
    else backdrop_arguments(args, segment, plan, build_page);
    return plan;
}

Plan command_line_decide(int argc, const char* const* argv, uint16_t segment, PageBuilder build_page) {
    Arguments args{argc, argv};
    Plan plan;
    if (argc <= 1) {
        plan.action = Action::kHelp;
        return plan;
    }
    if (argc == 2 && args.at(1)[0] == '/' && !host_path(args.at(1))) {
        const char* word = args.at(1);
        // The chart and help switches are no options and build no page.
        if (word_is(word, "/c", "/color")) plan.action = Action::kColorChart;
        else if (word_is(word, "/h", "/?")) plan.action = Action::kHelp;
        else if (messages_read(args, 1, plan, build_page)) colors_default(plan, segment);
        return plan;
    }
    if (argc == 2) {
        plan.action = std::strlen(args.at(1)) == 1 && args.at(1)[0] == '?' ? Action::kHelp
                                                                             : Action::kArgumentFile;
        return plan;
    }
    return command_line_decide_forms(argc, argv, segment, build_page);
}

}  // namespace velk
