// The hand-off of the parent environment: the run's changes as shell code
// that the batkit.sh functions source, and as the report's "env" section.
// Values are typed by users, so they are only ever written single-quoted.
#include "platform/dos/environment_handoff.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "platform/machine.h"
#include "platform/output_file.h"

namespace {

// Name and value of the first string of each name, in order of appearance.
std::vector<std::pair<std::string, std::string>> first_values(const std::vector<std::string>& strings) {
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_set<std::string> seen;
    for (const std::string& text : strings) {
        std::size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        std::string name = text.substr(0, equals);
        if (seen.insert(name).second) values.emplace_back(std::move(name), text.substr(equals + 1));
    }
    return values;
}

}  // namespace

std::vector<std::string> environment_block_strings(const uint8_t* bytes, uint16_t size) {
    std::vector<std::string> strings;
    std::size_t at = 0;
    while (at < size && bytes[at] != 0) {
        std::size_t end = at;
        while (end < size && bytes[end] != 0) ++end;
        strings.emplace_back(reinterpret_cast<const char*>(bytes + at), end - at);
        at = end + 1;
    }
    return strings;
}

EnvironmentChanges environment_changes(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after) {
    auto old_values = first_values(before);
    auto new_values = first_values(after);
    std::unordered_map<std::string, std::string> old_map(old_values.begin(), old_values.end());
    std::unordered_map<std::string, std::string> new_map(new_values.begin(), new_values.end());
    EnvironmentChanges changes;
    for (const auto& [name, value] : new_values) {
        auto old = old_map.find(name);
        if (old == old_map.end() || old->second != value) changes.set.emplace_back(name, value);
    }
    for (const auto& [name, value] : old_values)
        if (!new_map.contains(name)) changes.unset.push_back(name);
    return changes;
}

bool shell_name_valid(const std::string& name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string environment_handoff_script(const EnvironmentChanges& changes) {
    std::string script;
    for (const auto& [name, value] : changes.set) {
        std::string host_name = machine_text_to_host(name);
        if (!shell_name_valid(host_name)) continue;
        script += "export " + host_name + "=" + shell_quote(machine_text_to_host(value)) + "\n";
    }
    for (const std::string& name : changes.unset) {
        std::string host_name = machine_text_to_host(name);
        if (shell_name_valid(host_name)) script += "unset " + host_name + "\n";
    }
    return script;
}

std::string environment_handoff_json(const EnvironmentChanges& changes) {
    nlohmann::json set = nlohmann::json::object();
    nlohmann::json unset = nlohmann::json::array();
    for (const auto& [name, value] : changes.set) set[machine_text_to_host(name)] = machine_text_to_host(value);
    for (const std::string& name : changes.unset) unset.push_back(machine_text_to_host(name));
    nlohmann::json section = {{"set", set}, {"unset", unset}};
    return section.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool environment_handoff_write(const std::string& path, const std::string& text, std::string* problem) {
    OutputRule rule;
    rule.place = OutputPlace::kRegularOnly;
    rule.owned_by_user = true;
    rule.new_mode = 0600;
    std::string ignored;
    return output_file_write(path, text, rule, problem ? problem : &ignored);
}
