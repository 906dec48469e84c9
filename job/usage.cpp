/*
 * Shows the option summary or the colour chart through the common display routines. usage_show
 * first registers usage_interrupted, so that Ctrl+C brings the cursor back, then passes usage_body
 * as the callback that writes the text. Neither entry point returns, so whatever they need has to
 * be set up before the display call.
 */
#include "job/usage.h"

#include "common/help.h"
#include "common/cursor.h"
#include "common/screen.h"
#include "job/settings.h"

namespace skeldon {

namespace {

// The int belongs to the callback's signature; the text is the same whatever it holds.
void usage_body(int) {
    console_printf("\t\t\t\t SKELDON USE:\n");
    // %c carries 16 here and 240 below as numbers, which keeps bytes outside printable ASCII out
    // of the source.
    console_printf("\t\t     %c SKELDON [ Option ] [ Arguments ]\n\n", 16);
    console_printf("\t\t\t\t%c OPTIONS %c\n\n", 240, 240);
    console_printf("  /blink - blink screen.                /sblink - Blink part of screen.\n");
    console_printf("  /brgt - Foreground text intensity.    /bbrt - Backgound text intensity.\n");
    console_printf("  /sbrgt - Selected text intensity.     /sbbrt - Selected background intensity.\n");
    console_printf("  /sbox - Draw shadowed box.            /chbx - Fill box with characters.\n");
    console_printf("  /nvrt - Invert screen color.          /snvrt - Invert part of the screen.\n");
    console_printf("  /colr - Color screen.                 /scolr - Color at specified location.\n");
    console_printf("  /inc - Increment variable counter.    /dec - Decrement variable counter.\n");
    console_printf("\t  /cntr - Set Environment variable COUNTER to value.\n");
    console_printf("\t\t/schr - Change character at screen location.\n");
    // 79 characters and no line end: the next line's leading blank fills column 79.
    console_printf("/crsr - toggle cursor  /mvcur - Set cursor position.  /cursz - Set cursor size.");
    console_printf(" /vstr - Put string on screen.   /line - draw a line.  /prtsc - Print screen.\n\n");
}

// Ctrl+C on the page: the cursor the page hid comes back.
void usage_interrupted() { cursor_show(); }

}  // namespace

void usage_show() {
    machine_on_interrupt(usage_interrupted);
    show_usage_pages(kUsageSettings, 0, usage_body);
}

void usage_chart_show() { show_color_chart(kChartSettings, 0x07); }

}  // namespace skeldon
