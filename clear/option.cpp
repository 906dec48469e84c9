/*
 * Looks up option words, ignoring case, in a constant table; the returned pointer refers to that
 * table and stays valid for the whole run.
 */
#include "option.h"

#include "common/text.h"
#include "effect.h"
#include "settings.h"

namespace fenk {

namespace {

// Drops the colour it is passed: "+30 color" still shows the chart with 0x07.
void chart_show(uint8_t) { show_color_chart(kChartSettings, 0x07); }

constexpr ClearOption kOptions[] = {
    {"/hz", effect_pull_horizontal, true}, {"/vt", effect_pull_vertical, true}, {"/in", effect_scroll_in, true},
    {"/out", effect_scroll_out, true},     {"/wl", effect_wipe_left, true},     {"/wr", effect_wipe_right, true},
    {"/wd", effect_wipe_down, true},       {"/wu", effect_wipe_up, true},       {"color", chart_show, false},
    {"/c", chart_show, false},
};

}  // namespace

const ClearOption* option_find(const char* text) {
    for (const ClearOption& option : kOptions)
        if (text_same_ignoring_case(text, option.name)) return &option;
    return nullptr;
}

}  // namespace fenk
