// The option table: each entry is a name, the argument counts it is known
// with, and the function that turns its arguments into a plan.
#include "job/command_line.h"

#include "common/number.h"
#include "common/text.h"
#include "job/arguments.h"

namespace skeldon {

namespace {

// The largest count in the table. An entry's counts are bits of a uint8_t, which has room for
// counts up to 7.
constexpr int kMaxArguments = 6;

struct Call {
    ArgumentList list;
    uint8_t top_left;
};

using Decide = Plan (*)(const Call&);

// A name may have several entries with different counts, as "/vstr" has for one and two arguments.
struct OptionEntry {
    const char* name;
    uint8_t counts;  // bit n set: known with n arguments
    Decide decide;
};

// Both ends are included: counts(2, 4) sets bits 2, 3 and 4, which is 0x1C.
constexpr uint8_t counts(int from, int to) {
    uint8_t bits = 0;
    for (int n = from; n <= to; ++n) bits = static_cast<uint8_t>(bits | 1 << n);
    return bits;
}

// The functions below start from this, so a field an action does not set keeps its default, such
// as a blink of kKeep.
Plan plan_of(Action action) {
    Plan plan;
    plan.action = action;
    return plan;
}

// The mask picks the attribute bits to flip: 0x7F turns 0x07 into 0x78 and leaves bit 7 alone,
// 0x80 flips only bit 7.
Plan screen_xor(uint8_t mask, BlinkSwitch blink) {
    Plan plan = plan_of(Action::kScreenXor);
    plan.mask = mask;
    plan.blink = blink;
    return plan;
}

// The status becomes the errorlevel: box passes on the refused coordinate, cell_run gives 0.
Plan refused(int status) {
    Plan plan = plan_of(Action::kRefused);
    plan.status = status;
    return plan;
}

// Looks at the first character only, so "+5" and "-5" do not count as numbers here.
bool starts_with_digit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

// "/vstr": the text is a character code when it begins with a digit (codes
// above 255 become 1), else a text to tile the screen with.
Plan screen_fill(const char* text, uint8_t attr) {
    Plan plan = plan_of(Action::kScreenFill);
    plan.attr = attr;
    // Points at the caller's argument and is not copied here, so argv must outlive the plan.
    plan.text = text;
    plan.tile = !starts_with_digit(text);
    if (!plan.tile) {
        int code = number_parse(text);
        plan.character = static_cast<uint8_t>(code > 255 ? 1 : code & 0xFF);
    }
    return plan;
}

Plan vstr_plain(const Call& c) { return screen_fill(c.list.at(0), c.top_left); }

Plan vstr_coloured(const Call& c) {
    // With two arguments the first is the colour by its position, so no + is asked for, unlike in
    // colour_argument. The low 8 bits decide: 256 leaves 0 and so takes top_left.
    uint8_t colour = static_cast<uint8_t>(number_parse(c.list.at(0)) & 0xFF);
    return screen_fill(c.list.at(1), colour != 0 ? colour : c.top_left);
}

Plan colr(const Call& c) {
    int value = number_parse(c.list.at(0));
    // The test is on the whole number, before the cut to 8 bits; 263 passes and gives attribute 7.
    if (value == 0) return plan_of(Action::kUsage);
    Plan plan = plan_of(Action::kScreenColour);
    plan.attr = static_cast<uint8_t>(value & 0xFF);
    plan.status = plan.attr;
    return plan;
}

// "/cntr": a value outside 0-255 is stored as "255"; any other is stored
// as typed.
Plan cntr(const Call& c) {
    Plan plan = plan_of(Action::kCounterSet);
    plan.text = c.list.count == 0 ? "0" : c.list.at(0);
    int value = number_parse(plan.text);
    // Only the range is judged by the number; the stored text stays as typed, so "007" keeps its
    // zeros.
    if (value < 0 || value > 255) plan.text = "255";
    return plan;
}

Plan counter_step(int step) {
    Plan plan = plan_of(Action::kCounterStep);
    plan.step = step;
    return plan;
}

Plan mvcur(const Call& c) {
    const char* row_text = c.list.at(0);
    const char* col_text = c.list.at(1);
    int row = number_parse(row_text), col = number_parse(col_text);
    // The digit test comes on top of the range test, so +5 is turned down where 5 is taken. A bad
    // position leads to the usage page, not to kRefused.
    if (!starts_with_digit(row_text) || !starts_with_digit(col_text) || row < 0 || row > 24 || col < 0 ||
        col > 79)
        return plan_of(Action::kUsage);
    Plan plan = plan_of(Action::kCursorMove);
    plan.row = static_cast<uint8_t>(row);
    plan.col = static_cast<uint8_t>(col);
    return plan;
}

// Replaces a bad line instead of refusing it: "/cursz 20 5" gives start 10 and end 5.
uint8_t scan_line(const char* text, uint8_t otherwise) {
    int line = number_parse(text);
    return static_cast<uint8_t>(line >= 0 && line <= 13 ? line : otherwise);
}

Plan cursz(const Call& c) {
    Plan plan = plan_of(Action::kCursorSize);
    plan.start = scan_line(c.list.at(0), 10);
    plan.end = scan_line(c.list.at(1), 11);
    return plan;
}

Plan cell_run(const Call& c, RunEffect effect, uint8_t mask, BlinkSwitch blink) {
    Plan plan = plan_of(Action::kRun);
    // The parser may have filled part of the run before it failed; returning a fresh refused plan
    // drops that part.
    if (!cell_run_parse(c.list.values, c.list.count, c.top_left, &plan.run)) return refused(0);
    plan.effect = effect;
    plan.mask = mask;
    plan.blink = blink;
    return plan;
}

Plan box(const Call& c, bool filled) {
    Plan plan = plan_of(filled ? Action::kRectangle : Action::kBox);
    int status = box_parse(c.list.values, c.list.count, c.top_left, filled, &plan.box);
    // A refused coordinate can answer 0, as 256 does after the mask, so 0 must count as a refusal
    // and only -1 as good.
    return status >= 0 ? refused(status) : plan;
}

// The counts run from the fewest to the most arguments an option takes. "/sbox" with three has no
// last corner, which then reads as 0 like any position past the end.
constexpr OptionEntry kOptions[] = {
    {"/c", counts(0, 0), [](const Call&) { return plan_of(Action::kChart); }},
    {"/prtsc", counts(0, 0), [](const Call&) { return plan_of(Action::kPrintScreen); }},
    {"/crsr", counts(0, 0), [](const Call&) { return plan_of(Action::kCursorToggle); }},
    {"/nvrt", counts(0, 0), [](const Call&) { return screen_xor(0x7F, BlinkSwitch::kKeep); }},
    {"/blink", counts(0, 0), [](const Call&) { return screen_xor(0x80, BlinkSwitch::kBlink); }},
    {"/brgt", counts(0, 0), [](const Call&) { return screen_xor(0x08, BlinkSwitch::kKeep); }},
    {"/bbrt", counts(0, 0), [](const Call&) { return screen_xor(0x80, BlinkSwitch::kBright); }},
    {"/inc", counts(0, 0), [](const Call&) { return counter_step(1); }},
    {"/dec", counts(0, 0), [](const Call&) { return counter_step(-1); }},
    {"/cntr", counts(0, 1), cntr},
    {"/dcntr", counts(0, 0), [](const Call&) { return plan_of(Action::kCounterRemove); }},
    {"/vstr", counts(1, 1), vstr_plain},
    {"/vstr", counts(2, 2), vstr_coloured},
    {"/colr", counts(1, 1), colr},
    {"/mvcur", counts(2, 2), mvcur},
    {"/cursz", counts(2, 2), cursz},
    {"/sblink", counts(2, 4),
     [](const Call& c) { return cell_run(c, RunEffect::kXorAttr, 0x80, BlinkSwitch::kBlink); }},
    {"/snvrt", counts(2, 4), [](const Call& c) { return cell_run(c, RunEffect::kXorAttr, 0x7F, BlinkSwitch::kKeep); }},
    {"/sbrgt", counts(2, 4), [](const Call& c) { return cell_run(c, RunEffect::kXorAttr, 0x08, BlinkSwitch::kKeep); }},
    {"/sbbrt", counts(2, 4),
     [](const Call& c) { return cell_run(c, RunEffect::kXorAttr, 0x80, BlinkSwitch::kBright); }},
    {"/scolr", counts(3, 5), [](const Call& c) { return cell_run(c, RunEffect::kSetAttr, 0, BlinkSwitch::kKeep); }},
    {"/schr", counts(3, 6), [](const Call& c) { return cell_run(c, RunEffect::kSetCell, 0, BlinkSwitch::kKeep); }},
    {"/line", counts(3, 6), [](const Call& c) { return cell_run(c, RunEffect::kLine, 0, BlinkSwitch::kKeep); }},
    {"/sbox", counts(3, 6), [](const Call& c) { return box(c, false); }},
    {"/chbx", counts(3, 6), [](const Call& c) { return box(c, true); }},
};

}  // namespace

Plan command_line_decide(int argc, const char* const* argv, uint8_t top_left) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return plan_of(Action::kUsage);
    int n = argc - 2;
    // Must come before the shift in the loop: it keeps n within 0-6, and shifting by the width of
    // an int or more is undefined.
    if (n > kMaxArguments) return plan_of(Action::kUsage);
    Call call{{argv + 2, n}, top_left};
    // Name and count must both match in one entry, so "/vstr" with three arguments passes over
    // both of its entries and ends at the usage page.
    for (const OptionEntry& option : kOptions)
        if ((option.counts >> n & 1) && text_same_ignoring_case(argv[1], option.name)) return option.decide(call);
    return plan_of(Action::kUsage);
}

}  // namespace skeldon
