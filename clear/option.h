// FENK's options as a table of {name, handler}. A handler runs its effect
// in the clearing attribute; the chart options never return.
#pragma once

#include <cstdint>

namespace fenk {

struct ClearOption {
    const char* name;  // lower case, compared without regard to case
    void (*run)(uint8_t attr);
};

// The option named `text`, or nullptr when FENK does not know it.
// "/prt" is not in the table: it is a form of the command line of its own.
const ClearOption* option_find(const char* text);

// True when `text` names `name` without regard to the case of ASCII letters.
bool option_is(const char* text, const char* name);

}  // namespace fenk
