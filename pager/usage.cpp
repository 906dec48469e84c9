/*
 * Prints the body of murlo's single usage page to the console, ignoring the page number it is
 * handed.
 */
#include "usage.h"

#include "platform/machine.h"

namespace murlo {

void usage_body(int) {
    console_printf("\t      MURLO USE: (80 X 25 Color or Monochrome Text Modes)\n");
    // These texts are format strings without arguments, so a percent sign added to one would have
    // to be doubled.
    console_printf("\t      MURLO [+Color Attribute]\"[Drive:\\Path\\] Filename.ext\"\n\n");
    console_printf("\t   Include Full Path Name if File is not in Current Directory.\n\n");
    console_printf("\t   Color Attribute = (Foreground Attr.) + (Background Attr.)\n\n");
    console_printf("\t  CONTROL KEYS: Up/Down Arrow, PgUp, PgDn, Space bar, Home, End.\n");
    console_printf("\t       <Control + S> Keys - Toggles sound effects on/off.\n\n");
    console_printf("\t   Type MURLO /c or MURLO color to see Color Attribute Chart.\n\n\n");
}

}  // namespace murlo
