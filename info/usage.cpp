// The body of GARNOVEL's one usage page; the frame is the shared one.
#include "info/usage.h"

#include "info/settings.h"
#include "platform/machine.h"

namespace garnovel {
namespace {

// The page number is ignored because there is a single page to draw.
void usage_body(int) {
    console_printf("\t\t\t\tGARNOVEL USE:\n");
    console_printf("\t\t      %c GARNOVEL [ Option ] [ Arguments ]\n\n", 16);
    // Byte 240 lies outside ASCII, so it goes in through %c and the source text stays plain.
    console_printf("\t\t\t\t%c OPTIONS %c\n\n", 240, 240);
    // The option rows are padded by hand so that their columns start at offsets 0, 29 and 56. The
    // list is separate from the table in option_table.cpp, so a new option must be added in both
    // places.
    console_printf("/day  - Day of the month.    /wkd - Day of the week.    /mo - Current month.\n");
    console_printf("/min - Current minute.       /hr - Current hour.        /yr - Current year.\n");
    console_printf("/drx - Does drive exist.     /drv - Current drive.      /dos - Dos version.\n");
    console_printf("/dsp - Display type.         /col - Video columns.      /row - Video rows.\n");
    console_printf("/cpsl - Caps Lock.           /scrl - Scroll Lock.       /nmbl - Number Lock.\n");
    console_printf("/rod - Mouse presence.       /ver - Verify status.      /brk - Break status.\n");
    console_printf("/ddx - Does directory exist. /dfx - Does file exist.    /rtd - In root dir ?\n");
    console_printf("/tfa - File Archive attr.    /tfr - File Read only.     /idv - Disk Volume ID.\n");
    console_printf("/pth - Current path.         /fdb - Free disk bytes.    /fsiz - Get file size.\n");
    console_printf("/npth - String in path ?     /nenv - String in Env ?    /esiz - Environ size.\n");
    console_printf("/fdc - File date comparison. /room - OK to copy file ?  /fenv - Free environ.\n");
    console_printf("\t     %c GARNOVEL Returns Errorlevel Codes for all Options.\n\n", 16);
}

}  // namespace

// Control must not come back to run() from here: on the usage path plan.option is null, and run()
// uses it in its next statement.
void usage_show() { show_usage_pages(kUsageSettings, 0x07, usage_body); }

}  // namespace garnovel
