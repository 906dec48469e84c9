// The parent environment. (First cut: none; the block and the hand-off to
// the shell come next.)
#include "../host_services.h"
#include "../machine.h"

namespace {
std::vector<std::string> g_own;
}

void environment_start() {}
void environment_finish() {}
EnvironmentBlock* dos_parent_environment() { return nullptr; }
const std::vector<std::string>& dos_own_environment() { return g_own; }
