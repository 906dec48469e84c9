// Set-up errors: a variable of the run's configuration (BATKIT_*) that
// cannot be used stops the run before anything is drawn, with one line on
// standard error and status 125.
#pragma once

#include <string>

[[noreturn]] void setup_error(const std::string& message);
