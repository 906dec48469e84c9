// The usage page body and the incorrect-use screen. Everything goes to the
// console (standard error), so redirecting standard output hides nothing.
#include "usage.h"

#include "common/cursor.h"
#include "common/key.h"
#include "common/screen.h"
#include "settings.h"

namespace pellivan {

namespace {

// Code page 437 glyphs, passed as single bytes through %c.
constexpr int kBullet = 0x10;   // ►
constexpr int kHeading = 0xF0;  // ≡

}  // namespace

// The parameter is unnamed because there is just one page. The body takes 17 rows, blank ones
// included, and shares the 25-row screen with the title and the exit prompt, so added lines must
// fit in what is left.
void usage_body(int) {
    console_printf("\t\t       PELLIVAN USE: (80 X 25 Text Modes)\n");
    console_printf("    %c PELLIVAN [ (Option and/or Attribute) ], Speed, Direction, [ Arguments ]\n", kBullet);
    console_printf("      Option - Listed below.   Speed - Numeric (0-30).   Direction - (L,R,A).\n");
    console_printf("\t\tText Messages must be enclosed in Quotation marks\n");
    console_printf("\t\t\tif more than one word or symbol.\n\n");
    console_printf("\t\t\t\t%c OPTION LIST %c\n\n", kHeading, kHeading);
    console_printf("     /row - Scrolling message on row. Arguments - [Row \"Text\"].\n");
    console_printf("     /col - Scrolling message on column. Arguments - [Column \"Text\"].\n");
    console_printf("     /tb - Scrolling message on top and bottom rows. Arguments - [\"Text\"].\n");
    console_printf("     /lr - Scrolling message on left and right columns. Arguments - [\"Text\"].\n");
    console_printf("     /roll - Message centered on row rolls horizontally. Arguments - [\"Text\"].\n");
    console_printf("     /peri - Message scrolls around screen perimeter. Arguments - [\"Text\"].\n");
    console_printf("     /pauz - Pause message scrolls on row 24. Uses Default Argument.\n");
    console_printf("     /c - Shows Color Attribute Table.\n\n");
}

// usage_body goes along as a callback; the settings hold the title and prompt texts.
void usage_show() { show_usage_pages(kUsageSettings, 0x07, usage_body); }

void usage_incorrect() {
    // Filling first removes the old screen, and the move home makes the two lines start at row 0.
    screen_fill(0x07, ' ');
    cursor_move(0, 0);
    console_printf("\t  Incorrect Use of Command Line Arguments!\n");
    console_printf("* Press ENTER to See PELLIVAN Use, Any Other Key to Continue *\n");
    // Enter does not come back from usage_show, so the lines below serve the other keys.
    if (key_wait() == kKeyEnter) usage_show();
    // run hid the cursor and is never returned to from here, so it has to be shown again before
    // the exit.
    cursor_show();
    machine_exit(0);
}

}  // namespace pellivan
