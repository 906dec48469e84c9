/* frame_loop: the least a program can spend on an animation. Writes a frame
 * of BYTES bytes to the terminal every PERIOD_US microseconds, in one
 * write(), and looks for a key between frames, until a key comes. What an
 * animating program costs above this is its own.
 *
 * Usage: frame_loop BYTES PERIOD_US
 * The frame is text with a cursor move in front (when it is long enough), so the terminal does the
 * work it does for a real frame. Ends with status 0 at the first key.
 */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: frame_loop BYTES PERIOD_US\n");
        return 2;
    }
    size_t size = (size_t)atol(argv[1]);
    long long period = atoll(argv[2]);
    if (size < 1 || period <= 0) return 2;
    char* frame = malloc(size);
    if (!frame) return 2;
    for (size_t i = 0; i < size; ++i) frame[i] = (char)('a' + i % 26);
    if (size >= 6) memcpy(frame, "\x1b[1;1H", 6);

    struct termios saved, raw;
    tcgetattr(0, &saved);
    raw = saved;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    tcsetattr(0, TCSANOW, &raw);
    long long next = now_us();
    for (;;) {
        if (write(1, frame, size) != (ssize_t)size) break;
        next += period;
        long long left = next - now_us();
        struct pollfd key = {0, POLLIN, 0};
        if (poll(&key, 1, left > 0 ? (int)((left + 999) / 1000) : 0) > 0) break;
    }
    tcsetattr(0, TCSANOW, &saved);
    free(frame);
    return 0;
}
