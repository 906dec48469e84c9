// The body lines of VELK's two usage pages; the frame around them (title
// box, subtitle, prompts, keys) is the shared one of common/help.
#include "message/run.h"
#include "platform/machine.h"

namespace velk {

namespace {
// Printed through %c as a raw byte; in code page 437 this control code shows as a right-pointing
// triangle.
constexpr char kBullet = 0x10;   // the marker in front of a form
// 0xF0 is above 127 and turns negative where char is signed, hence the explicit cast; a standard
// %c converts it back to the byte.
constexpr char kHeading = static_cast<char>(0xF0);  // both sides of a heading

// Page 0. The text feeds 19 lines, blank ones included, and shares the 25-row screen with the
// frame, so count the rows again when adding a form.
void usage_forms() {
    console_printf("\t\t\t  VELK USE: (80 X 25 Text Modes)\n\n");
    console_printf("\t      %c To Use Velk Screen Defaults.\n", kBullet);
    console_printf("\t   VELK [Options] [Messages..]\n");
    console_printf("\t      %c For Monochrome Displays.\n", kBullet);
    console_printf("\t   VELK screen-ascii [Options] [Messages..]\n");
    console_printf("\t      %c For Color Displays.\n", kBullet);
    console_printf("\t   VELK +window wndtxt screen screen-ascii [Options] [Messages..]\n");
    console_printf("\t      %c For Ascii Text File.\n", kBullet);
    console_printf("\t   VELK \"[Path:\\] Filename [@Label]\"\n\n");
    console_printf("\t\t\t    %c ARGUMENT DEFINITIONS %c\n\n", kHeading, kHeading);
    console_printf("\tScreen-ascii = A printable Ascii Code(0-255), or a Text String.\n");
    console_printf("\tWindow = A Color attribute for the Window background and Border.\n");
    console_printf("\tWndtxt = A foreground Color attribute for the Window Text.\n");
    console_printf("\tOptions = Dos type option switches that control program output.\n");
    console_printf("\tMessages = Your Ascii text string messages to be displayed in Window.\n\n");
}

// Page 1, feeding 16 lines with the blank ones.
void usage_options() {
    console_printf("\t\t\t         %c OPTIONS %c\n\n", kHeading, kHeading);
    console_printf("\t/td  - Displays the current system Time and Date.\n");
    console_printf("\t/dsk - Displays Available Logical Drives and Current Directory.\n");
    console_printf("\t/env - Displays current Dos Version and Environment Variables.\n");
    // The widest line of this page: with tab stops at every eighth column it takes 8 + 71 = 79 of
    // the 80 columns, so one more word would wrap.
    console_printf("\t/mem - Displays System Memory Information (Reg Memory,XMS Driver,etc..)\n");
    console_printf("\t/eqp - Displays Hardware configurations and attached peripherals.\n");
    console_printf("\t/npt - Get string input and return in Environment Variable INPUT.\n");
    console_printf("\t/erl - Get and return an Integer (0-255) as an Errorlevel code.\n");
    console_printf("\t/ask - Displays message as a question, accepting (y/n) responses.\n");
    // The 5 min is a round figure: question_timed runs 2550 steps of 111 113 us, about 283 s, and
    // then answers 1, the Yes of the next line.
    console_printf("\t/task - Displays message as a timed (5 min) question.\n");
    console_printf("\t\tAccepts only (y/n) responses. Defaults to Yes.\n");
    console_printf("\t/c, or /color - Displays a list of color attributes.\n\n");
    console_printf("      %c VELK Returns Errorlevel Codes for all Options, Check Documentation.\n\n", kBullet);
}
}  // namespace

// Any page number other than 0 falls to the options, so a third page needs its own branch here.
void usage_body(int page) {
    if (page == 0) usage_forms();
    else usage_options();
}

}  // namespace velk
