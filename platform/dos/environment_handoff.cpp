// The hand-off of the parent environment: the run's changes as shell code
// that the batkit.sh functions source, and as the report's "env" section.
// Values are typed by users, so they are only ever written single-quoted.
#include "platform/dos/environment_handoff.h"

#include <algorithm>
#include <string_view>
#include <nlohmann/json.hpp>

#include "platform/machine.h"
#include "platform/host/output_file.h"

namespace {

struct Variable {
    std::string_view name, value;
    std::size_t order;  // place of its string in the block
};

bool name_less(const Variable& a, const Variable& b) { return a.name < b.name; }

// The first string of each name, as views into strings, sorted by name.
// Sorting views costs no copy and no table, which matters for the
// thousands of variables a block can hold.
std::vector<Variable> first_values(const std::vector<std::string>& strings) {
    std::vector<Variable> values;
    values.reserve(strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i) {
        std::string_view text = strings[i];
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        values.push_back({text.substr(0, equals), text.substr(equals + 1), i});
    }
    std::stable_sort(values.begin(), values.end(), name_less);  // a name's first string stays first
    auto same_name = [](const Variable& a, const Variable& b) { return a.name == b.name; };
    values.erase(std::unique(values.begin(), values.end(), same_name), values.end());
    return values;
}

bool order_less(const Variable* a, const Variable* b) { return a->order < b->order; }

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
    std::vector<Variable> old_values = first_values(before);
    std::vector<Variable> new_values = first_values(after);
    // One walk through both sorted lists finds the set and the removed names.
    std::vector<const Variable*> set, unset;
    auto old_it = old_values.begin();
    auto new_it = new_values.begin();
    while (old_it != old_values.end() || new_it != new_values.end()) {
        if (new_it == new_values.end() || (old_it != old_values.end() && old_it->name < new_it->name)) {
            unset.push_back(&*old_it++);
        } else if (old_it == old_values.end() || new_it->name < old_it->name) {
            set.push_back(&*new_it++);
        } else {
            if (old_it->value != new_it->value) set.push_back(&*new_it);
            ++old_it, ++new_it;
        }
    }
    std::sort(set.begin(), set.end(), order_less);
    std::sort(unset.begin(), unset.end(), order_less);
    EnvironmentChanges changes;
    for (const Variable* v : set) changes.set.emplace_back(std::string(v->name), std::string(v->value));
    for (const Variable* v : unset) changes.unset.emplace_back(v->name);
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
