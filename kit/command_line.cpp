/*
 * Turns the argument list into a Plan without opening or starting anything. The first word picks
 * the branch: help and version are settled at once, png_decide reads options and files in any
 * order, and host_decide stops at the first word that is not an option. Whatever cannot be
 * understood comes back as a Plan from usage_error, carrying the text to show.
 */
#include "command_line.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kit {
namespace {

// Starts from a new Plan, so options gathered before the error are dropped.
Plan usage_error(const std::string& text) {
    Plan plan;
    plan.action = Action::kUsageError;
    plan.error = text;
    return plan;
}

// A whole decimal number from low to high; false otherwise.
bool number_read(const std::string& text, int low, int high, int* value) {
    // Six digits at most keep atoi within int. Signs and blanks are refused, while leading zeros
    // pass, so "0008" reads as 8.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    int number = std::atoi(text.c_str());
    if (number < low || number > high) return false;
    *value = number;
    return true;
}

struct ValueOption {
    const char* name;
    // False refuses the value; the caller then builds the error text from wants.
    bool (*set)(PngOptions* options, const std::string& value);
    const char* wants;  // for the error text
};

const ValueOption kPngOptions[] = {
    {"--snap", [](PngOptions* o, const std::string& v) { return number_read(v, 1, 999999, &o->snap); },
     "a snap number from 1"},
    {"--scale", [](PngOptions* o, const std::string& v) { return number_read(v, 1, kMaxScale, &o->scale); },
     "a whole number from 1 to 8"},
    {"--font", [](PngOptions* o, const std::string& v) { o->font = v; return !v.empty(); }, "a font file"},
};

Plan png_decide(const std::vector<std::string>& args) {
    Plan plan;
    plan.action = Action::kPng;
    std::vector<std::string> files;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A file name is anything after "--", a lone "-", or a word without two leading dashes.
        // Among these, "-x" is still refused as an option unless "--" came before it.
        if (options_end || arg == "-" || arg.rfind("--", 0) != 0) {
            if (!options_end && arg.size() > 1 && arg[0] == '-' && arg != "-")
                return usage_error("png: unknown option " + arg);
            files.push_back(arg);
            continue;
        }
        if (arg == "--") { options_end = true; continue; }
        if (arg == "--help") { plan.action = Action::kPngHelp; return plan; }
        // Without "=", find gives npos and the whole word is the name; "--scale=4" splits into
        // "--scale" and "4".
        std::string name = arg.substr(0, arg.find('='));
        const ValueOption* option = nullptr;
        for (const ValueOption& o : kPngOptions)
            if (name == o.name) option = &o;
        if (!option) return usage_error("png: unknown option " + name);
        std::string value;
        // A name shorter than the word means there was an "=". Otherwise the next word is the
        // value whatever it looks like: "--font --help" asks for a font called "--help".
        if (name.size() < arg.size()) value = arg.substr(name.size() + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else return usage_error("png: " + name + " needs " + option->wants);
        if (!option->set(&plan.png, value)) return usage_error("png: " + name + " wants " + option->wants + ", not \"" + value + "\"");
    }
    if (files.empty()) return usage_error("png: no input (a screen file or a run report; - for standard input)");
    if (files.size() > 2) return usage_error("png: too many files: \"" + files[2] + "\"");
    plan.png.input = files[0];
    // With one file the output keeps its default, "-".
    if (files.size() == 2) plan.png.output = files[1];
    return plan;
}

// Options come before the script; everything from the script on is its own.
Plan host_decide(bool shell, const std::vector<std::string>& args) {
    const char* name = shell ? "shell" : "run";
    Plan plan;
    plan.action = Action::kHost;
    plan.host.shell = shell;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // The script or shell starts at this word, so i stays on it and it becomes argv[0]. A lone
        // "-" counts as one too.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--help") {
            plan.action = Action::kHostHelp;
            return plan;
        }
        std::string option = arg.substr(0, arg.find('='));
        std::string* target = option == "--record" ? &plan.host.record : option == "--png" ? &plan.host.png : nullptr;
        if (!target) return usage_error(std::string(name) + ": unknown option " + option);
        if (option.size() < arg.size()) *target = arg.substr(option.size() + 1);
        else if (i + 1 < args.size()) *target = args[++i];
        if (target->empty()) return usage_error(std::string(name) + ": " + option + " needs a file name");
    }
    // i may equal args.size(), which leaves argv empty: an error for run, the default shell for
    // shell.
    plan.host.argv.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (!shell && plan.host.argv.empty()) return usage_error("run: no script to run");
    if (shell && plan.host.argv.size() > 1) return usage_error("shell: one shell only: \"" + plan.host.argv[1] + "\"");
    return plan;
}

}  // namespace

Plan command_line_decide(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // An untouched Plan means help, so the returns below that set no action show the synopsis.
    Plan plan;
    if (args.empty()) return usage_error("a command is needed");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "-?") return plan;
    if (command == "--version") {
        plan.action = Action::kVersion;
        return plan;
    }
    if (command == "help") {
        if (args.size() == 1) return plan;
        if (args[1] == "png" && args.size() == 2) {
            plan.action = Action::kPngHelp;
            return plan;
        }
        if ((args[1] == "run" || args[1] == "shell") && args.size() == 2) {
            plan.action = Action::kHostHelp;
            return plan;
        }
        return usage_error("help: no command \"" + args[1] + "\"");
    }
    if (command == "png") return png_decide(std::vector<std::string>(args.begin() + 1, args.end()));
    if (command == "run" || command == "shell")
        return host_decide(command == "shell", std::vector<std::string>(args.begin() + 1, args.end()));
    return usage_error("no command \"" + command + "\"");
}

}  // namespace kit
