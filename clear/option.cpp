#include "option.h"

#include "effect.h"
#include "settings.h"

namespace fenk {

namespace {

void chart_show(uint8_t) { show_color_chart(kChartSettings, 0x07); }

constexpr ClearOption kOptions[] = {
    {"/hz", effect_pull_horizontal}, {"/vt", effect_pull_vertical}, {"/in", effect_scroll_in},
    {"/out", effect_scroll_out},     {"/wl", effect_wipe_left},     {"/wr", effect_wipe_right},
    {"/wd", effect_wipe_down},       {"/wu", effect_wipe_up},       {"color", chart_show},
    {"/c", chart_show},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool option_is(const char* text, const char* name) {
    for (; *text != '\0' && *name != '\0'; ++text, ++name)
        if (lower(*text) != *name) return false;
    return *text == '\0' && *name == '\0';
}

const ClearOption* option_find(const char* text) {
    for (const ClearOption& option : kOptions)
        if (option_is(text, option.name)) return &option;
    return nullptr;
}

}  // namespace fenk
