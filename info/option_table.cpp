// The options, grouped by argument count, each group in dispatch order.
#include "info/option.h"

namespace garnovel {
namespace {

// The count in a row does two jobs: the dispatcher matches it against argc - 2, and it tells how
// many arguments the routine may read. answer_volume reads arguments[1], so its row must say 2. A
// row with a count above 2 would never be reached, because command_line_decide turns away argc
// above 4.
constexpr InfoOption kOptions[] = {
    {"/day", 0, answer_day},
    {"/wkd", 0, answer_weekday},
    {"/mo", 0, answer_month},
    {"/yr", 0, answer_year},
    {"/hr", 0, answer_hour},
    {"/min", 0, answer_minute},
    {"/dos", 0, answer_dos_version},
    {"/drv", 0, answer_current_drive},
    {"/rod", 0, answer_mouse},
    {"/dsp", 0, answer_display},
    {"/vmd", 0, answer_video_mode},
    {"/vpg", 0, answer_video_page},
    {"/col", 0, answer_columns},
    {"/row", 0, answer_rows},
    {"/brk", 0, answer_break},
    {"/ver", 0, answer_verify},
    {"/scrl", 0, answer_scroll_lock},
    {"/nmbl", 0, answer_num_lock},
    {"/cpsl", 0, answer_caps_lock},
    {"/rtd", 0, answer_root},
    {"/pth", 0, answer_directory},
    {"/esiz", 0, answer_environment_size},
    {"/fenv", 0, answer_environment_free},

    {"/drx", 1, answer_drive_exists},
    {"/ddx", 1, answer_directory_exists},
    {"/dfx", 1, answer_file_exists},
    {"/tfr", 1, answer_read_only},
    {"/tfa", 1, answer_archive},
    {"/fdb", 1, answer_free_bytes},
    {"/nenv", 1, answer_in_environment},
    {"/npth", 1, answer_in_path},
    {"/fsiz", 1, answer_file_size},

    {"/idv", 2, answer_volume},
    {"/fdc", 2, answer_file_dates},
    {"/room", 2, answer_room},
};

}  // namespace

// The span views the static table without copying it, so the row pointer that command_line_decide
// stores in its Plan stays valid after the lookup.
std::span<const InfoOption> info_options() { return kOptions; }

}  // namespace garnovel
