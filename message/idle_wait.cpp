// Waiting for a key, paced by the BIOS timed wait, with the screen saver
// after about four and a half minutes without input.
#include "common/delay.h"
#include "common/key.h"
#include "common/query.h"
#include "common/saver.h"
#include "common/screen.h"
#include "message/run.h"

namespace velk {

namespace {
constexpr uint32_t kIdleStepsBeforeSaver = 12000;  // the saver starts at the look after these steps
constexpr uint32_t kIdleStepUs = 0x5600;      // 22 016 us
}  // namespace

uint8_t idle_seed_minute() { return time_of_day().minute; }

uint16_t idle_wait(bool cursor_visible) {
    SaverSpin spin;
    for (;;) {
        // Look and wait, step after step, until a key or the saver's time.
        if (key_wait_steps(kIdleStepsBeforeSaver, kIdleStepUs) < kIdleStepsBeforeSaver) return key_wait();
        uint16_t key = key_poll();
        if (key != 0) return key;
        saver_run(spin, cursor_visible, idle_seed_minute());
        delay_us(kIdleStepUs);
    }
}

}  // namespace velk
