// The whole run of batkit: decide, act, exit.
#pragma once

namespace kit {

[[noreturn]] void run(int argc, char** argv);

}  // namespace kit
