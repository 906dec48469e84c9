/* pty_launch: runs one program straight onto a fresh 80 x 25 pseudo-terminal
 * and prints what that program alone cost.
 *
 * The program is started with posix_spawn (no forked interpreter whose pages
 * or time would be counted as the child's), as the leader of a session whose
 * controlling terminal is the pty. Its output is read and counted; once it
 * has been quiet for the given time the keys are sent, once.
 *
 * Usage: pty_launch [-k KEYS] [-q QUIET_MS] [-a AFTER_MS] [-t TIMEOUT_MS] PROGRAM [ARG...]
 * KEYS take C escapes \r \n \e \xHH. With -a the keys are sent AFTER_MS
 * after the start, quiet or not (for programs that animate until a key).
 * The environment is passed on as it is.
 * Prints one line: cpu_us peak_kib bytes key_to_exit_us status reads
 * (key_to_exit_us is -1 when no key was sent; reads counts the bursts of
 * output, reads more than 2 ms apart: one a frame for a program that writes
 * a frame at once, however the pty splits it). Exit status 0, or 2 on a usage
 * or set-up error, 3 on a timeout (the program is killed).
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static long long now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* Decodes C escapes in place; answers the length. */
static size_t unescape(char* text) {
    size_t out = 0;
    for (size_t in = 0; text[in]; ++in) {
        char c = text[in];
        if (c == '\\' && text[in + 1]) {
            char e = text[++in];
            if (e == 'r') c = '\r';
            else if (e == 'n') c = '\n';
            else if (e == 'e') c = 27;
            else if (e == 'x' && hex_digit(text[in + 1]) >= 0 && hex_digit(text[in + 2]) >= 0) {
                c = (char)(hex_digit(text[in + 1]) * 16 + hex_digit(text[in + 2]));
                in += 2;
            } else c = e;
        }
        text[out++] = c;
    }
    text[out] = '\0';
    return out;
}

int main(int argc, char** argv) {
    char* keys = NULL;
    long quiet_ms = 150, after_ms = -1, timeout_ms = 20000;
    int opt;
    while ((opt = getopt(argc, argv, "+k:q:a:t:")) != -1) {
        if (opt == 'k') keys = optarg;
        else if (opt == 'q') quiet_ms = atol(optarg);
        else if (opt == 'a') after_ms = atol(optarg);
        else if (opt == 't') timeout_ms = atol(optarg);
        else return 2;
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: pty_launch [-k KEYS] [-q QUIET_MS] [-a AFTER_MS] [-t TIMEOUT_MS] PROGRAM [ARG...]\n");
        return 2;
    }
    size_t key_length = keys ? unescape(keys) : 0;

    int master = -1, slave = -1;
    struct winsize size = {.ws_row = 25, .ws_col = 80};
    char slave_name[64];
    if (openpty(&master, &slave, slave_name, NULL, &size) != 0) {
        perror("pty_launch: openpty");
        return 2;
    }
    close(slave);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    /* Opened after setsid: the pty becomes the controlling terminal. */
    posix_spawn_file_actions_addopen(&actions, 0, slave_name, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    long long start = now_us();
    pid_t pid;
    int error = posix_spawnp(&pid, argv[optind], &actions, &attr, argv + optind, environ);
    if (error != 0) {
        fprintf(stderr, "pty_launch: %s: %s\n", argv[optind], strerror(error));
        return 2;
    }
    int pidfd = (int)syscall(SYS_pidfd_open, pid, 0);

    long long bytes = 0, reads = 0, last_output = start, key_sent = -1;
    char buffer[65536];
    for (;;) {
        struct pollfd fds[2] = {{master, POLLIN, 0}, {pidfd, POLLIN, 0}};
        int wait_ms = keys && key_sent < 0 ? (int)quiet_ms : 1000;
        if (keys && key_sent < 0 && after_ms >= 0) {
            long long left_ms = (start + after_ms * 1000 - now_us()) / 1000;
            wait_ms = left_ms > 0 ? (int)left_ms + 1 : 0;
        }
        int ready = poll(fds, pidfd >= 0 ? 2 : 1, wait_ms);
        long long now = now_us();
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
                bytes += got;
                if (reads == 0 || now - last_output > 2000) ++reads;  /* a new burst: a new frame */
                last_output = now;
            }
        }
        if ((fds[1].revents & POLLIN) || (fds[0].revents & (POLLHUP | POLLERR))) break;
        int key_due = after_ms >= 0 ? now - start >= after_ms * 1000
                                    : bytes > 0 && now - last_output >= quiet_ms * 1000;
        if (keys && key_sent < 0 && key_due) {
            if (write(master, keys, key_length) != (ssize_t)key_length) break;
            key_sent = now_us();
        }
        if (now - start > timeout_ms * 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            fprintf(stderr, "pty_launch: %s: timed out\n", argv[optind]);
            return 3;
        }
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    long long ended = now_us();
    /* What is still in the pty after the end. */
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) bytes += got;

    long long cpu_us = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                       usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    printf("%lld %ld %lld %lld %d %lld\n", cpu_us, usage.ru_maxrss, bytes, key_sent < 0 ? -1 : ended - key_sent,
           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), reads);
    return 0;
}
