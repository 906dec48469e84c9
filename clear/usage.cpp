/*
 * Supplies the body text for the shared usage frame, which does the clearing, title box, prompt,
 * key wait and exit; wrong arguments get a separate notice first, then the same page.
 */
#include "usage.h"

#include "common/cursor.h"
#include "common/key.h"
#include "common/screen.h"
#include "settings.h"

namespace fenk {

namespace {

void usage_body(int) {
    console_printf("\t     %c FENK [Option and/or Attribute] (80 X 25 Text Modes)\n\n", 16);
    console_printf("\t\t\t\t/ OPTION LIST /\n\n");
    // Blanks, not tabs, align the right column, so changing a left text means adjusting its
    // padding.
    console_printf("\t /hz - pull apart horizontally.    /vt - pull apart vertically.\n");
    console_printf("\t /wl - wipe clear from the left.   /wd - wipe clear from top.\n");
    console_printf("\t /wr - wipe clear from the right.  /wu - wipe clear from bottom.\n");
    console_printf("\t /in - scrolls screen inward.      /out - Scrolls screen outward.\n");
    console_printf("\t /splt - split screen vertically.  /tnl - tunnel inward.\n");
    console_printf("\t /diag - diagonal scrolling.       /wbs - strange stuff.\n");
    console_printf("\t /blko - block out screen.         /prt(4 corners) - Partial CLS.\n");
    console_printf("\t\t  [+Color Attribute] - changes screen colors.\n\n");
    console_printf("\t     Type FENK color, or FENK /c - to see color attributes.\n\n");
}

}  // namespace

void usage_show(uint8_t attr) { show_usage_pages(kUsageSettings, attr, usage_body); }

void usage_incorrect(uint8_t attr) {
    screen_fill(0x07, ' ');
    cursor_move(0, 0);
    console_printf("Incorrect Use of Command Line Arguments!\n");
    console_printf("(Press any key to see FENK use)\n");
    // The key's value is dropped, so even Esc leads on to the usage page, where attr is first
    // used.
    key_wait();
    usage_show(attr);
}

}  // namespace fenk
