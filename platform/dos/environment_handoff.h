// The hand-off of the parent environment to the shell: what a run changed
// in the block, as POSIX shell code that the shell function sources and as
// the "env" section of the run report.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct EnvironmentChanges {
    std::vector<std::pair<std::string, std::string>> set;  // name, value (PC text), block order
    std::vector<std::string> unset;                        // names, in their first order
};

// The NAME=value strings of a block, up to its end marker.
std::vector<std::string> environment_block_strings(const uint8_t* bytes, uint16_t size);

// Differences between the strings the block started with and the block now.
EnvironmentChanges environment_changes(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after);

// True for a name the shell can take: a letter or _, then letters, digits, _.
bool shell_name_valid(const std::string& name);

// Host text in single quotes, each ' written as '\'' : nothing in it is
// expanded or run when the shell reads it.
std::string shell_quote(const std::string& text);

// export NAME='value' / unset NAME lines, values as UTF-8; names the shell
// cannot take are left out.
std::string environment_handoff_script(const EnvironmentChanges& changes);

// {"set": {NAME: value}, "unset": [NAME...]} with UTF-8 values.
std::string environment_handoff_json(const EnvironmentChanges& changes);

// Writes text to path, replacing it whole: only a regular file of this
// user, or a new one (created 0600), never through a symbolic link, a FIFO
// or a device (output_file.h). False, with *problem saying why, on failure.
bool environment_handoff_write(const std::string& path, const std::string& text, std::string* problem = nullptr);
