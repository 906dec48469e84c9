// Argument files: plain text files holding argument lists, one argument per
// line, each list introduced by an "@" label line. VELK and TORQUINE take
// "file[@label]" as their single argument and parse the loaded list exactly
// as they would parse their command line.
//
// File format: lines end with a line feed; carriage returns are ignored
// everywhere; Ctrl+Z (26) ends the file. Every "@" starts a label line (the
// "@" up to the line end), matched whole and without regard to case. A list
// is the lines after its label line (or the start of the file) up to the next
// "@"; empty lines are skipped, tabs removed, at most 70 characters of a line
// and 53 lines of a list are kept. A last line without a line end is lost.
// Lines are read as UTF-8 and shown in code page 437 (other bytes are taken
// as code page 437 already).
#pragma once

#include <cstddef>
#include <cstdint>


constexpr int kArgfileLineChars = 70;  // characters kept per argument line
constexpr int kArgfileMaxArguments = 53;

// The loaded list, numbered like a program's argument vector: values[0]
// stands for the program name (an empty text), values[1 .. count-1] are the
// arguments, values[count] is null. count starts at 1 (no arguments).
struct ArgumentList {
    int count;
    char* values[kArgfileMaxArguments + 2];
};

enum class ArgfileStatus {
    kLoaded,          // the list is in the argument list
    kLabelNotFound,   // the file ends before the wanted label line
    kEndInLabelSkip,  // the file ends inside a label line before the first argument
    kReadError,       // the file cannot be read (a directory, an I/O error)
};

// Where the bytes of an argument file come from: `read` fills up to `bytes`
// of buffer and answers how many it gave, 0 at the end, -1 on an error.
struct ArgfileSource {
    long (*read)(void* context, char* buffer, std::size_t bytes);
    void* context;
};

// Reads the list under label (the whole label line text with its "@", or
// null for the list at the start of the file) from the source into list.
// Reading stops as soon as the list is complete (the next "@" after its
// first argument, or its 53rd argument), so what follows is never read.
// The texts live in module storage until the next read.
ArgfileStatus argfile_read(const ArgfileSource& source, const char* label, ArgumentList* list);

// The messages a program shows when its argument file fails; each is a
// printf format whose "%s" is the argument (cant_open) or the label (no_label).
struct ArgfileMessages {
    const char* cant_open;   // "... Can't Open %s \n"
    const char* check_name;  // the line below it
    const char* no_label;    // "... label > %s \n"
};

// Loads the list that argument ("name", or "name@label"; blanks before the
// "@" belong to neither) names. The file is opened through the machine's
// DOS file service: a DOS path ("C:\\MENUS\\M.TXT", "\\TMP\\M.TXT", "C:M.TXT")
// or a host path, names found without regard to case; it is never run. On failure it clears the screen to blanks in start_attr, homes
// the cursor, prints the program's `messages` on the console, shows the cursor
// and ends the program: status 0 when the file cannot be opened or read or
// the label is missing, status 1 (no message, screen untouched) when the file ends
// inside a label line before the first argument.
const ArgumentList& load_argument_file(const char* argument, const ArgfileMessages& messages, uint8_t start_attr);
