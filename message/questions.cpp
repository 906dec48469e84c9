// Yes/no questions: the plain one waits as long as it takes (with the
// saver), the timed ones spin in the window's corner and count as yes when
// their steps run out.
#include "common/delay.h"
#include "common/key.h"
#include "common/screen.h"
#include "common/spinner.h"
#include "message/run.h"

namespace velk {

namespace {
constexpr uint32_t kSpinStepUs = 0x0001B209;  // 111 113 us per step
}  // namespace

int question_ask() {
    for (;;) {
        int answer = result_from_answer(idle_wait(false));
        if (answer >= 0) return answer;
    }
}

int question_timed(const MessageRun& run, int steps) {
    // The spinner turns on the row of "(y/n)?", in the second-last interior column.
    uint8_t row = static_cast<uint8_t>(run.window.bottom - 1);
    uint8_t col = static_cast<uint8_t>(run.window.right - 2);
    uint16_t attr = static_cast<uint16_t>((run.plan.text_attr & 0xFF) << 8);
    int phase = 0;
    for (int step = 0; step < steps; ++step) {
        uint16_t key = key_poll();
        if (key != 0) {
            int answer = result_from_answer(key);
            if (answer >= 0) return answer;
        }
        screen_put_cell(row, col, attr | ' ');
        screen_put_cell(row, col, attr | spinner_char(phase));
        phase = spinner_next(phase);
        delay_us(kSpinStepUs);
    }
    return 1;
}

}  // namespace velk
