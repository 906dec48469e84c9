/*
 * Keeps a batch file's counter in the parent's environment block. Each operation looks the block
 * up anew and holds nothing between calls, then sets, steps or removes the variable and turns the
 * outcome into an errorlevel.
 */
#include "job/counter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/environment.h"
#include "common/number.h"

namespace skeldon {

namespace {

constexpr char kKey[] = "COUNTER=";
// Room "/cntr" wants before it writes: the assignment of a three-digit
// value with its end and a margin.
constexpr int kRoomReserve = 15;

}  // namespace

int counter_set(const char* text) {
    EnvironmentBlock env = find_parent_environment();
    if (env.bytes == nullptr) return 0;
    if (!has_room(env.size, kRoomReserve)) return 255;
    std::string assignment = std::string(kKey) + text;
    return set_variable(env.bytes, env.size, assignment.c_str()) == 0 ? 0 : 255;
}

int counter_step(int step) {
    EnvironmentBlock env = find_parent_environment();
    if (env.bytes == nullptr) return 0;
    const char* found = find_variable(env.bytes, kKey);
    // The key includes the =, so skipping its length lands on the value.
    int value = found ? number_parse(found + std::strlen(kKey)) : 0;
    // A value beyond the limit is not pulled back: 300 stepped up stays 300 and answers 44.
    if ((step > 0 && value < 255) || (step < 0 && value > 0)) value += step;
    // sizeof counts the key's ending zero, and 12 more hold the 11 characters of the longest
    // 32-bit int.
    char assignment[sizeof kKey + 12];
    std::snprintf(assignment, sizeof assignment, "%s%d", kKey, value);
    set_variable(env.bytes, env.size, assignment);
    return value & 0xFF;
}

int counter_remove() {
    EnvironmentBlock env = find_parent_environment();
    if (env.bytes == nullptr) return 255;
    return remove_variable(env.bytes, env.size, kKey) == 0 ? 0 : 255;
}

}  // namespace skeldon
