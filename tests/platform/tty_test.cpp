#include "platform/terminal/tty.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A pseudo-terminal pair: the program's side and the emulator's.
struct Pty {
    int master = -1, slave = -1;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    // What the emulator receives for bytes the program writes: all that
    // comes until the line has been quiet a moment.
    std::string through(const std::string& bytes) const {
        if (::write(slave, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "write failed";
        std::string got;
        char buffer[256];
        pollfd ready{master, POLLIN, 0};
        while (::poll(&ready, 1, 100) > 0) {
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
};

}  // namespace

// A frame goes out byte for byte: the renderer sends CR LF itself where it
// moves to the next line, and no translation of the user's modes (a CR
// added to each LF, CR sent as LF, letters in upper case) may change a
// frame. The modes the user had, translations included, come back at the end.
TEST(TtyModes, RawModeSendsBytesAsTheyAreAndTheEndGivesTranslationsBack) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    termios user{};
    ASSERT_EQ(::tcgetattr(pty.slave, &user), 0);
    ASSERT_TRUE(user.c_oflag & ONLCR) << "a new pseudo-terminal translates newlines";
    user.c_oflag |= OPOST | OCRNL;
    ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &user), 0);
    termios saved{}, raw{};
    ASSERT_TRUE(tty_raw(pty.slave, &saved, &raw));
    EXPECT_EQ(pty.through("row 1\r\nrow 2\r\n"), "row 1\r\nrow 2\r\n");
    tty_restore(pty.slave, saved);
    EXPECT_EQ(pty.through("prompt\n"), "prompt\r\n");
    EXPECT_EQ(pty.through("\r"), "\n");
}
