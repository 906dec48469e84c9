// FENK's options as a table of {name, handler}. A handler runs its effect
// in the clearing attribute; the chart options never return.
#pragma once

#include <cstdint>

namespace fenk {

struct ClearOption {
    const char* name;  // lower case, compared without regard to case
    void (*run)(uint8_t attr);
    bool clears;  // an effect that clears the screen (the chart options show a page instead)
};

// The option named `text`, or nullptr when FENK does not know it.
// "/prt" is not in the table: it is a form of the command line of its own.
const ClearOption* option_find(const char* text);

}  // namespace fenk
