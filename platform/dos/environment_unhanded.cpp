// Values for the shell when no shell function asked for them: a program
// cannot set its shell's variables, so without a hand-off file the value
// goes to standard output for command substitution, or, when standard
// output is the terminal and nobody would catch it, a note tells how to get
// it. The note goes straight to the real standard error, not onto the PC
// screen, so the screen stays as the program left it.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/fd_write.h"
#include "platform/machine.h"

void dos_environment_unhanded(const char* assignment) {
    std::string text = machine_text_to_host(assignment);
    std::size_t equals = text.find('=');
    std::string name = text.substr(0, equals);
    std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
    if (!::isatty(STDOUT_FILENO)) {
        std::string line = value + "\n";  // host text for the pipe
        stdout_write(line.data(), line.size());
        return;
    }
    std::string note = std::string(machine_program_name()) + ": " + name +
                       " is not set in the shell: load batkit.sh (. batkit.sh) and call the program "
                       "through its function, or read the value from standard output (" + name +
                       "=$(...)).\n";
    fd_write_all(STDERR_FILENO, note.data(), note.size());
}
