// Start and end of a run: choosing the backend, setting up the PC from the
// automation variables, and the one way out (machine_exit).
//
// Variables read here: BATKIT_MACHINE (virtual|terminal), BATKIT_KEYS,
// BATKIT_SCREEN, BATKIT_VIDEO (color|mono|mode:N[,page:P]), BATKIT_CLOCK
// (YYYY-MM-DDTHH:MM:SS), BATKIT_LOCKS (caps,num,scroll), BATKIT_REPORT;
// BATKIT_SOUND is read by the sound kit (sound/).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <vector>

#include "platform/dos/host_services.h"
#include "platform/automation/key_script.h"
#include "platform/frame_path.h"
#include "platform/host/host_text.h"
#include "platform/host/message_text.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"
#include "platform/automation/screen_file.h"
#include "platform/host/setup_error.h"
#include "platform/host/standard_streams.h"
#include "platform/sound/sound_kit.h"

namespace {

std::string g_screen_path;
bool g_screen_path_private = false;  // the terminal's own file, not one BATKIT_SCREEN names
bool g_screen_loaded = false;   // the run started from its screen file
ScreenState g_screen_at_start;  // ... showing this
ScreenState g_screen_started;   // what the run showed once started (the terminal's cursor asked)
bool g_started_saved = false;   // the screen file holds g_screen_started
bool g_started_save_tried = false;

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool save_screen(const ScreenState& screen, std::string* problem) {
    return g_screen_path_private ? screen_file_save_private(g_screen_path, screen, problem)
                                 : screen_file_save(g_screen_path, screen, problem);
}

std::unique_ptr<KeyScript> key_script_from_environment() {
    const char* text = std::getenv("BATKIT_KEYS");
    if (!text) return nullptr;
    std::string error;
    auto events = key_script_parse(text, &error);
    if (!events) setup_error("BATKIT_KEYS: " + error);
    return std::make_unique<KeyScript>(std::move(*events));
}

// "mode:N[,page:P]", "color" or "mono"; -1 where not given.
void parse_video(const std::string& text, int* mode, int* page) {
    *mode = -1;
    *page = -1;
    if (text.empty()) return;
    if (text == "color" || text == "colour") { *mode = 3; return; }
    if (text == "mono") { *mode = 7; return; }
    unsigned m = 0, p = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "mode:%u%n", &m, &used) == 1 && m < 256) {
        *mode = static_cast<int>(m);
        const char* rest = text.c_str() + used;
        if (*rest == 0) return;
        if (std::sscanf(rest, ",page:%u%n", &p, &used) == 1 && rest[used] == 0 && p < 8) {
            *page = static_cast<int>(p);
            return;
        }
    }
    setup_error("BATKIT_VIDEO: expected color, mono or mode:N[,page:P], got \"" + text + "\"");
}

void load_screen(uint8_t default_mode) {
    ScreenState state;
    state.mode = default_mode;
    std::string explicit_path = env_text("BATKIT_SCREEN");
    g_screen_path = explicit_path.empty() ? pc().backend->default_screen_path() : explicit_path;
    g_screen_path_private = explicit_path.empty();
    ScreenLoad loaded = g_screen_path.empty() ? ScreenLoad::kMissing : screen_file_load(g_screen_path, &state);
    if (loaded == ScreenLoad::kNotRegular) {
        machine_warn("not using the screen in " + message_quote(g_screen_path) + ": it is not a regular file");
        g_screen_path.clear();  // nor saving over it
    }
    if (loaded == ScreenLoad::kInvalid && !explicit_path.empty())
        setup_error("BATKIT_SCREEN: \"" + explicit_path + "\" is not a screen file (4000 bytes, or 4012 with a trailer)");
    g_screen_loaded = loaded == ScreenLoad::kLoaded;
    if (loaded == ScreenLoad::kLoaded) {
        screen_state_apply(state);
        g_screen_at_start = screen_state_capture();
    } else {
        pc_reset(default_mode);
    }

    int mode, page;
    parse_video(env_text("BATKIT_VIDEO"), &mode, &page);
    if (mode >= 0 && mode != pc_mode()) {
        ScreenState kept = screen_state_capture();
        bios_video_set_mode(static_cast<uint8_t>(mode));
        if (loaded == ScreenLoad::kLoaded && (mode == 2 || mode == 3 || mode == 7))
            std::memcpy(pc_page0(), kept.cells, kPageBytes);
    }
    if (page >= 0) pc().bda[0x62] = static_cast<uint8_t>(page);
    if (!g_screen_loaded) g_screen_at_start = screen_state_capture();  // the guess the run starts from
}

void start_clock() {
    std::string text = env_text("BATKIT_CLOCK");
    if (!text.empty()) {
        if (!pc_clock_parse(text, &pc().start_time_s))
            setup_error("BATKIT_CLOCK: expected a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, got \"" + text +
                        "\"");
        return;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::time_t now = tv.tv_sec;
    std::tm tm{};
    localtime_r(&now, &tm);
    pc().start_time_s = static_cast<int64_t>(timegm(&tm));
    pc().start_hundredths = static_cast<uint32_t>(tv.tv_usec / 10000);
}

// BATKIT_LOCKS when given; otherwise what the backend tells (on a real
// terminal the console's, off where it cannot tell).
void set_locks() {
    const char* given = std::getenv("BATKIT_LOCKS");
    if (given == nullptr) {
        pc().bda[kBdaShiftState] = pc().backend->lock_state();
        return;
    }
    std::string text = given;
    uint8_t state = 0;
    if (text.find("scroll") != std::string::npos) state |= 0x10;
    if (text.find("num") != std::string::npos) state |= 0x20;
    if (text.find("caps") != std::string::npos) state |= 0x40;
    pc().bda[kBdaShiftState] = state;
}

void convert_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string converted = machine_text_from_host(argv[i]);
        if (machine_text_to_host(converted) != argv[i]) host_text_remember_argument(converted, argv[i]);
        std::memcpy(argv[i], converted.c_str(), converted.size() + 1);  // never longer than the UTF-8
    }
}

void exit_without_machine_exit() {
    if (!pc().finished) machine_exit(pc().exit_status);
}

}  // namespace

void machine_answers_on_stdout() { pc_answers_on_stdout() = true; }

void machine_start_quiet(int argc, char** argv) {
    pc_ask_terminal() = false;
    pc_answers_on_stdout() = true;
    machine_start(argc, argv);
}

void machine_start(int argc, char** argv) {
    const char* name = argc > 0 && argv[0] ? std::strrchr(argv[0], '/') : nullptr;
    pc().program_name = name ? name + 1 : (argc > 0 && argv[0] ? argv[0] : "batkit");
    convert_arguments(argc, argv);
    std::unique_ptr<KeyScript> script = key_script_from_environment();
    bool is_virtual = env_text("BATKIT_MACHINE") == "virtual";
    if (!is_virtual && !env_text("BATKIT_MACHINE").empty() && env_text("BATKIT_MACHINE") != "terminal")
        setup_error("BATKIT_MACHINE: expected virtual or terminal, got \"" + env_text("BATKIT_MACHINE") + "\"");
    pc().virtual_machine = is_virtual;
    pc().backend = is_virtual ? make_virtual_backend(std::move(script)) : make_terminal_backend(std::move(script));
    load_screen(pc().backend->default_mode());
    start_clock();
    set_locks();
    pc().now_us = 0;
    pc_update_ticks();
    dos_services_start(is_virtual);
    if (std::string error = sound_kit_configure(is_virtual); !error.empty()) setup_error(error);
    machine_hot_keys_on();  // checks BATKIT_HOTKEYS while a bad value can still stop the run cleanly
    environment_start();
    std::atexit(exit_without_machine_exit);
    pc().written.fill(0);  // what the run writes from here on
    pc().backend->run_started();
    g_screen_started = screen_state_capture();
}

const char* machine_program_name() { return pc().program_name.c_str(); }

BATKIT_FRAME_PATH void machine_present() {
    if (pc().backend) pc().backend->present();
}

BATKIT_FRAME_PATH void machine_waiting_for_key() {
    if (g_started_save_tried || g_screen_path.empty() || !pc_ask_terminal()) return;
    g_started_save_tried = true;
    std::string ignored;  // the end tries again, and says why it could not
    g_started_saved = (g_screen_loaded && g_screen_started == g_screen_at_start) ||
                      save_screen(g_screen_started, &ignored);
}

namespace {

void (*g_interrupt_ending)() = nullptr;
bool g_ending_interrupt = false;
std::vector<std::string> g_warnings;
bool g_warnings_written = false;
bool g_output_lost = false;

void warnings_write() {
    g_warnings_written = true;
    for (const std::string& text : g_warnings)
        std::fprintf(stderr, "%s: %s\n", pc().program_name.c_str(), message_safe(text).c_str());
    g_warnings.clear();
    std::fflush(stderr);
}

// Everything of an ending but the end of the process.
void machine_finish(int status) {
    PcState& s = pc();
    s.finished = true;
    s.exit_status = status & 0xFF;
    if (s.backend) s.backend->present();
    sound_kit_finish();  // the speaker falls silent and the device is released on every way out
    std::string problem;
    // A run that left the screen as its file showed it (a query, a wait)
    // has nothing to save. Nor has a quiet run that found no file and
    // changed nothing: it would keep only a guess (it never asked where the
    // cursor stands), which the next run would trust instead of asking.
    ScreenState screen = screen_state_capture();
    bool unchanged = (screen == g_screen_at_start && (g_screen_loaded || !pc_ask_terminal())) ||
                     (g_started_saved && screen == g_screen_started);
    if (!g_screen_path.empty() && !unchanged && !save_screen(screen, &problem))
        machine_warn("could not save the screen to " + message_quote(g_screen_path) + ": " + problem);
    if (std::string lost = environment_finish(); !lost.empty()) machine_output_lost(lost);
    if (!stdout_write_problem().empty()) machine_output_lost("cannot write to standard output: " + stdout_write_problem());
    if (g_output_lost) s.exit_status = kOutputFailedStatus;
    std::string report_path = env_text("BATKIT_REPORT");
    if (!report_path.empty() && !report_write(report_path, &problem)) {
        machine_warn("could not write the report to " + message_quote(report_path) + ": " + problem);
        s.exit_status = kOutputFailedStatus;
    }
    if (s.backend) s.backend->finish(false);
    warnings_write();
    std::string note = environment_hand_out_note();
    if (!note.empty()) std::fputs(note.c_str(), stderr);
    std::fflush(stdout);
}

}  // namespace

void machine_warn(const std::string& text) {
    if (g_warnings_written) std::fprintf(stderr, "%s: %s\n", pc().program_name.c_str(), message_safe(text).c_str());
    else g_warnings.push_back(text);
}

void machine_output_lost(const std::string& text) {
    g_output_lost = true;
    machine_warn(text);
}

void machine_exit(int status) {
    if (pc().finished) std::_Exit(status & 0xFF);
    machine_finish(status);
    std::exit(pc().exit_status);
}

void machine_end_by_signal(int sig) {
    if (g_ending_interrupt || pc().finished) return;
    g_ending_interrupt = true;
    if (sig == SIGINT && g_interrupt_ending) g_interrupt_ending();
    machine_finish(128 + sig);
    // Dying of the signal, not exiting with 128 + sig, is what tells a
    // running shell script that its command was interrupted.
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::_Exit(128 + sig);
}

void machine_on_interrupt(void (*ending)()) { g_interrupt_ending = ending; }

void machine_ctrl_c_as_key(bool on) {
    if (pc().backend) pc().backend->ctrl_c_as_key(on);
}
