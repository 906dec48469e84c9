// The hot keys F1 .. F10: a help screen, the time and date, the directory
// tree, the floppy format dialogue and common DOS utilities, each run as a
// child program; afterwards the menu page comes back exactly as it was.
#include "common/mouse.h"
#include "common/query.h"
#include "common/screen.h"
#include "menu/run.h"

namespace torquine {

namespace {

constexpr char kReturnPrompt[] = "\n\t < PRESS ANY KEY TO RETURN TO MENU >\n";

constexpr const char* kHelpLines[] = {
    "\t    - TORQUINE ONLINE HELP -\n\n",
    "\tUse Up and Down Arrow Keys to Scroll through Menu.\n",
    "\t    Enter Key Selects Item. Escape Key Exits.\n\n",
    "\t***** TORQUINE HOT KEY LIST *****\n\n",
    "\tF2 Key - Set System Time and Date.\n",
    "\tF3 Key - Display Current Directory Tree.\n",
    "\tF4 Key - Format Floppy Disks.\n",
    "\tF5 Key - Run MS-DOS Diagnostics Program. ( Ver. 6.x )\n",
    "\tF6 Key - Run MS-DOS Chkdsk or Scandisk Utility.\n",
    "\tF7 Key - Run MS-DOS Virus Scan. ( Ver. 6.x )\n",
    "\tF8 Key - Run MS-DOS Help Utility. ( Ver. 5.0 )\n",
    "\tF9 Key - Run MS-DOS Disk Defrag Utility. ( Ver. 6.x )\n",
    "\tF10 Key - Run MS-DOS Edit program. (Ver. 5.0 )\n\n",
    "\tDOS Versions in Parenthesis Represent Lowest Support.\n",
};

// The pointer is hidden before the page is saved, or its image could be stored with the page and
// come back as a stray mark. Each call needs a matching hotkey_return_to_menu, since
// run.screen_buffer holds a single page.
void hotkey_leave_menu(MenuRun& run, bool home) {
    if (run.mouse == MouseStatus::kPresent) mouse_hide();
    screen_save(run.screen_buffer);
    screen_fill(0x07, ' ');
    if (home) cursor_move(0, 0);
}

// Undoes hotkey_leave_menu in reverse: page first, pointer last. The prompt is for commands that
// leave plain text behind, which the restore would otherwise wipe out before it could be read.
void hotkey_return_to_menu(MenuRun& run, bool prompt) {
    if (prompt) {
        console_printf("%s", kReturnPrompt);
        key_wait();
    }
    screen_restore(run.screen_buffer);
    cursor_hide();
    if (run.mouse == MouseStatus::kPresent) mouse_show();
}

// A result of 0 only prints a message; nothing is reported to the caller, which goes on to restore
// the menu either way.
void command_run(const char* command) {
    if (run_dos_command(command) == 0) console_printf("\tUnable to locate DOS COMMAND.COM\n");
}

void hotkey_help(MenuRun& run) {
    hotkey_leave_menu(run, true);
    for (const char* line : kHelpLines) console_printf("%s", line);
    hotkey_return_to_menu(run, true);
}

void hotkey_time_date(MenuRun& run) {
    hotkey_leave_menu(run, true);
    console_printf("DOS System Time and Date Entry\n");
    // TIME and DATE ask for typed input, so the cursor is made visible for them.
    cursor_show();
    command_run("TIME");
    command_run("DATE");
    cursor_hide();
    hotkey_return_to_menu(run, true);
}

void hotkey_tree(MenuRun& run) {
    hotkey_leave_menu(run, true);
    // The pipe needs the command interpreter. "more" stops the listing at each screenful, so a
    // long tree does not scroll past.
    command_run("Tree | more");
    hotkey_return_to_menu(run, true);
}

// Asks for a drive letter until one or Esc is typed.
void format_dialogue(MenuRun& run) {
    for (;;) {
        console_printf("************* FORMAT FLOPPY DRIVE *************\n\n");
        console_printf("Escape Key will Exit without format.\n");
        console_printf("Select Drive to format (Type Drive Letter):> ");
        cursor_show();
        uint16_t key = key_wait();
        cursor_hide();
        // Esc leaves without the key prompt, because there is no output to read.
        if (key == kKeyEsc) {
            hotkey_return_to_menu(run, false);
            return;
        }
        // The low byte of a key word is its character. A key whose low byte is zero has no letter,
        // fails the test below and brings the question up again.
        char letter = static_cast<char>(key & 0xFF);
        console_printf("%c\n", letter);
        if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) {
            char command[] = "FORMAT  :";
            // Index 7 is the second blank, just before the colon, so typing "a" gives "FORMAT a:".
            // The array is a fresh local copy on each pass and can be written to.
            command[7] = letter;
            command_run(command);
            console_printf("\n");
            hotkey_return_to_menu(run, true);
            return;
        }
        console_printf("\nInvalid Drive Entry, Please Try Again!\n");
    }
}

void hotkey_format(MenuRun& run) {
    cursor_show();
    hotkey_leave_menu(run, true);
    // Bit 0 of the PC equipment word tells whether a floppy drive is installed.
    if ((query_equipment() & 1) == 0) {
        console_printf("NO FLOPPY DRIVES INSTALLED!\n");
        hotkey_return_to_menu(run, true);
    } else {
        // The dialogue restores the menu itself on both of its exits, so a second restore must not
        // follow here.
        format_dialogue(run);
    }
    cursor_hide();
}

void hotkey_disk_check(MenuRun& run) {
    hotkey_leave_menu(run, true);
    DosVersion version = query_dos_version();
    if (version.major == 6 && version.minor == 20) {
        command_run("SCANDISK");
        hotkey_return_to_menu(run, false);
    } else {
        command_run("CHKDSK /f");
        // CHKDSK leaves its report as plain text, so this branch waits for a key, while the
        // SCANDISK branch returns at once.
        hotkey_return_to_menu(run, true);
    }
}

// The full-screen utilities: a loading line where the cursor stands, the
// program, the menu back at once.
struct Loader {
    // Compared with the whole key word, not just its character.
    uint16_t key;
    const char* heading;
    // Passed to command_run as it stands.
    const char* command;
};

constexpr Loader kLoaders[] = {
    {key_word_f(5), "Loading Diagnostics Program\n", "MSD"},
    {key_word_f(7), "Loading Anti-Virus Program\n", "MSAV"},
    {key_word_f(8), "Loading DOS Help Program\n", "HELP"},
    {key_word_f(9), "Loading Disk Defragment Program\n", "DEFRAG"},
    {key_word_f(10), "Loading Edit Program\n", "EDIT"},
};

// An action must leave the menu and return to it itself; hotkey_run adds neither step for these
// keys.
struct HotKey {
    uint16_t key;
    void (*action)(MenuRun& run);
};

// These keys need more than a heading and one command, such as a prompt or a choice by DOS
// version. This table is searched before kLoaders, so a key listed in both would never reach its
// loader.
constexpr HotKey kHotKeys[] = {
    {key_word_f(1), hotkey_help},   {key_word_f(2), hotkey_time_date},  {key_word_f(3), hotkey_tree},
    {key_word_f(4), hotkey_format}, {key_word_f(6), hotkey_disk_check},
};

}  // namespace

// True means the key was used up, even if its command could not be started. The hot_keys setting
// is not looked at here, so it has to be tested before the call.
bool hotkey_run(MenuRun& run, uint16_t key) {
    for (const HotKey& hot : kHotKeys)
        if (hot.key == key) {
            hot.action(run);
            return true;
        }
    for (const Loader& loader : kLoaders)
        if (loader.key == key) {
            hotkey_leave_menu(run, false);
            console_printf("%s", loader.heading);
            command_run(loader.command);
            hotkey_return_to_menu(run, false);
            return true;
        }
    return false;
}

}  // namespace torquine
