// Waiting for a key, paced by the BIOS timed wait, with the screen saver
// after about four and a half minutes without input.
#include "common/query.h"
#include "common/saver.h"
#include "common/screen.h"
#include "message/run.h"

namespace velk {

namespace {
constexpr int kIdleStepsBeforeSaver = 12000;  // the saver starts when the count passes it
constexpr uint16_t kIdleStepUs = 0x5600;      // 22 016 us
}  // namespace

uint8_t idle_seed_minute() { return time_of_day().minute; }

uint16_t idle_wait(bool cursor_visible) {
    SaverSpin spin;
    int idle = 0;
    for (;;) {
        uint16_t key = key_poll();
        if (key != 0) return key;
        if (++idle > kIdleStepsBeforeSaver) {
            idle = 0;
            saver_run(spin, cursor_visible, idle_seed_minute());
        }
        delay_us(0, kIdleStepUs);
    }
}

}  // namespace velk
