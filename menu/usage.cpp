// The body lines of TORQUINE's two usage pages (the frame around them is
// common/help's).
#include "menu/run.h"

namespace torquine {

namespace {

// Passed through %c in each line, so the mark can be changed here alone.
constexpr char kBullet = 0x10;

// Describes the argument forms that command_line_decide tells apart, so a change to those forms
// has to be repeated here by hand.
void usage_forms() {
    // page_frame centres its windows on this same screen size.
    console_printf("\t\t       TORQUINE USE: (80 X 25 Text Modes)\n");
    console_printf("\t\t   %c For Default Color or Monochrome Displays.\n", kBullet);
    console_printf("\t\tTORQUINE Screen-Ascii Menu-Title Menu-Selections...\n");
    console_printf("\t\t\t%c For Specified Color Displays.\n", kBullet);
    // The order matters: the four colours come before the backdrop, the title and the selections.
    // With fewer than six arguments this form ends in kColorArgsError.
    console_printf("  TORQUINE +Window Text Bar Screen Screen-Ascii Menu-Title Menu-Selections...\n");
    console_printf("\t\t\t    %c For Ascii Text File.\n", kBullet);
    console_printf("\t\t     TORQUINE \"[Path:\\] Filename [@Label]\" \n\n");
    console_printf("\tA \"+\" = Request a Color Menu (Followed by Four Color Attributes).\n");
    console_printf("   WINDOW = Menu Color Attribute.\t TEXT = Menu Text Attribute.\n");
    console_printf("   BAR = Hi-lite Bar Attribute.\t\t SCREEN = Background Screen Attribute.\n");
    console_printf("   TITLE = Your Menu Title.\t\t SELECTIONS = Menu Choices (Text).\n");
    console_printf("\tSCREEN-ASCII = Printable Ascii Code or String for Background Screen.\n");
    console_printf("\tFILENAME = Ascii Text File for 1 or more program argument lists.\n");
    console_printf("\t@LABEL = Label markers for multiple program argument list files.\n\n");
    // Selections are numbered from 1, so 0 never stands for a choice.
    console_printf(" %c TORQUINE RETURNS - Errorlevel of the Menu Choice, or 0 if ESC key pressed.\n\n", kBullet);
}

void usage_notes() {
    console_printf("    %c Menu Titles, Selections, or Background Screen Strings may be enclosed\n", kBullet);
    console_printf("      within parenthesis to include multiple words or characters.\n");
    console_printf("    %c Default Colors are a Blue Menu with a Cyan Border and White Text.\n", kBullet);
    console_printf("      Backgound Colors are Cyan with Black Text.\n");
    // The numbers are typed into the text and do not follow kMaxSelections, kSelectionsPerPage and
    // kMaxPages when those change.
    console_printf("    %c Torquine Handles up to 48 Menu items by displaying 16 selections at a\n", kBullet);
    console_printf("      time. You may page through 3 menus by selecting More or Back.\n");
    // The wait is counted in passes by menu_wait_input; this text does not follow
    // kIdlePassesBeforeSaver. Moving the mouse also restarts the count.
    console_printf("    %c Automatic Screen Blanking with a timeout of 5 Minutes is performed IF\n", kBullet);
    console_printf("      a Key or Mouse Button has not been pressed.\n");
    console_printf("    %c Function Keys(1-10) may be used to call many Popular DOS Utilities.\n", kBullet);
    // That description is kHelpLines, which hotkey_help prints.
    console_printf("      Press the F1 Key at Run Time for a Description of Key Functions.\n");
    console_printf("    %c Torquine automatically detects and provides mouse support. Click on\n", kBullet);
    console_printf("      any menu item by placing double arrow cursor over the selection.\n\n");
    console_printf("    %c Type TORQUINE /c or TORQUINE color to see a list of color attributes.\n\n", kBullet);
}

}  // namespace

// Pages count from 0, and every value other than 0 shows the notes.
void usage_body(int page) {
    if (page == 0) usage_forms();
    else usage_notes();
}

}  // namespace torquine
