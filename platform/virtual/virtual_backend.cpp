// The virtual PC: no terminal, no sleeping, keys only from the key script.
// Deterministic, so tests and CI can drive any program and read its report.
#include <memory>

#include "platform/backend.h"
#include "platform/automation/key_script.h"
#include "platform/pc/pc.h"
#include "platform/automation/report.h"
#include "platform/virtual/timed_snaps.h"
#include "platform/virtual/virtual_recording.h"

namespace {

// Owns the key script, which may be null. Without one no key is ever delivered: collecting does
// nothing, waiting has no due time and the keys count as exhausted from the start.
class VirtualBackend final : public Backend {
public:
    explicit VirtualBackend(std::unique_ptr<KeyScript> script) : script_(std::move(script)) {}

    // Each clock step first takes the snaps that are due, then lets the recording draw a frame if
    // a new frame period has begun.
    void time_passed(uint64_t now_us) override {
        timed_snaps_check(now_us);
        virtual_recording_time(now_us);
    }

    void keys_collect(uint64_t now_us) override {
        if (script_) script_->collect(now_us);
    }

    // nullopt tells the caller that there is no time to advance to, as no key can come without a
    // script.
    std::optional<uint64_t> keys_wait(uint64_t now_us) override {
        if (!script_) return std::nullopt;
        return script_->next_due(now_us);
    }

    bool keys_exhausted() const override { return !script_ || script_->exhausted(); }

    void present() override { virtual_recording_present(pc().now_us); }
    // With no terminal behind this backend, output bytes and console copies are dropped.
    void stdout_write(const char*, std::size_t) override {}
    void console_copy(const char*, std::size_t) override {}
    void finish(bool from_signal) override {
        // A run ended by a signal skips both the closing frame and the closing of the recording.
        if (!from_signal) virtual_recording_finish(pc().now_us);
    }
    void run_started() override {
        // Snap times are read first because a malformed list exits the process on the spot, before
        // a recording has been started.
        timed_snaps_start();
        virtual_recording_start();
    }

    // Nothing runs on the virtual PC: the command is only recorded.
    bool child_run(const std::string& dos_text, const std::vector<std::string>&) override {
        // The caller gets true as for a command that could be run; the argument list is not used.
        report_record_child(dos_text);
        return true;
    }

    std::string no_keys_reason() const override {
        return script_ ? "the key script (BATKIT_KEYS) has run out" : "no key script was given (BATKIT_KEYS)";
    }

    std::string default_screen_path() const override { return ""; }
    uint8_t default_mode() const override { return 3; }

private:
    std::unique_ptr<KeyScript> script_;
};

}  // namespace

std::unique_ptr<Backend> make_virtual_backend(std::unique_ptr<KeyScript> script) {
    return std::make_unique<VirtualBackend>(std::move(script));
}
