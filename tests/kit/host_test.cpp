// batkit run and batkit shell on plain pseudo-terminals: what the outer
// terminal received, replayed through libvterm, holds the PC screen the
// programs inside made and read back from the host; statuses, keys, sizes
// and bursts as a terminal user meets them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/host_session.h"
#include "kit/kit_support.h"

namespace {

// Runs scripts in host sessions on outer terminals of chosen sizes and checks what a user would
// see and get back. Tests write sh scripts into a directory of their own, start a HostSession on
// one, may wait for text and send keys, signals or a new size, and let the session end before they
// read its screen or the files it left. Cells are compared in terminal colour numbers, so PC
// colours go through this table, which swaps the lowest and highest of the three colour bits: PC 1
// (blue) becomes 4, PC 6 (brown) becomes 3.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = temp_dir(); }
    // Recursive, because a test may leave a subdirectory as well as files its scripts made.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Writes an executable script (sh) and answers its name.
    std::string script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        std::string path = dir_ + "/" + name;
        // Rewriting an existing file keeps its old mode, so the chmod after it is what gives a
        // reused name such as s.sh the mode of the current case.
        file_write(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), mode);
        return name;
    }

    // Handed to the sessions too: files a script names relatively, such as hup.txt, are looked for
    // here.
    std::string dir_;
};

TEST_F(HostTest, ExitStatusesAreTheScriptsAndTheShellsOnes) {
    struct Case {
        const char* what;
        std::string body;
        mode_t mode;
        // Death by a signal counts as 128 plus the signal's number, as in a shell: SIGTERM is 15,
        // so 143.
        int status;
        const char* says;  // on the outer terminal (standard error), "" for nothing to check
    } cases[] = {
        {"exit 3", "echo done; exit 3", 0755, 3, "done"},
        {"killed by SIGTERM", "kill -TERM $$", 0755, 128 + SIGTERM, ""},
        {"not executable", "exit 0", 0644, 126, "Permission denied"},
        {"its terminal closed, still running", "exec </dev/null >/dev/null 2>&1; sleep 0.3; exit 4", 0755, 4, ""},
    };
    for (const Case& c : cases) {
        // The last case lets go of its terminal 0.3 seconds before it exits. Its status 4 can come
        // back only if the host waits for the process itself and doesn't take the closed terminal
        // for the end.
        HostSession host({"run", script("s.sh", c.body, c.mode)}, dir_);
        EXPECT_EQ(host.finish(), c.status) << c.what;
        EXPECT_NE(host.output().find(c.says), std::string::npos) << c.what << ": " << host.output();
    }
    // A name that isn't found gives 127, apart from the 126 of a file that is there but can't be
    // executed.
    HostSession missing({"run", "no-such-script"}, dir_);
    EXPECT_EQ(missing.finish(), 127);
    EXPECT_NE(missing.output().find("no-such-script: no such file or command"), std::string::npos);
}

TEST_F(HostTest, EchoedLinesStayAndFenkClearsOnlyItsRectangle) {
    HostSession host({"run", script("s.sh", "clear; for i in 1 2 3 4 5 6 7 8; do echo line-$i; done; "
                                            "fenk /prt +31 5 5 10 20")},
                     dir_);
    ASSERT_EQ(host.finish(), 0);
    auto vt = host.screen();
    for (int row = 0; row < 5; ++row) EXPECT_EQ(vt_row(*vt, row), "line-" + std::to_string(row + 1));
    // Row 6 crosses the rectangle, whose left edge is at column 5, so just the first five
    // characters of line-7 are compared.
    EXPECT_EQ(vt_row(*vt, 6).substr(0, 5), "line-") << "left of the rectangle";
    EXPECT_EQ(vt->cell(7, 10).bg, kAnsiOfPc[1]);
    EXPECT_NE(vt->cell(7, 30).bg, kAnsiOfPc[1]) << "outside the rectangle";
}

// The screen the shell left, and the same after pellivan's pause row came
// and went: every cell the same.
TEST_F(HostTest, PellivanPutsTheListingBackCellForCell) {
    // A listing with colours, the same on every run.
    for (const char* name : {"alpha", "beta", "gamma", "delta"}) file_write(dir_ + "/" + name + ".txt", name);
    ::mkdir((dir_ + "/folder").c_str(), 0755);
    std::string listing =
        "fenk +31; clear; ls -1 --color=always; printf '\\033[1;33;44mcoloured\\033[0m\\n'; seq 1 30; ls -C --color=always";
    // Both scripts are written before either runs. The listings name the scripts as well, so
    // writing b.sh after the first session would make the two screens differ.
    std::string plain_script = script("a.sh", listing), paused_script = script("b.sh", listing + "; pellivan /pauz");
    HostSession plain({"run", plain_script}, dir_);
    ASSERT_EQ(plain.finish(), 0);
    HostSession paused({"run", paused_script}, dir_);
    // The key goes out once the pause row is on the screen, which proves that the row really
    // covered something before it was taken away.
    ASSERT_TRUE(paused.wait_text("Press Any Key"));
    paused.send("x");
    ASSERT_EQ(paused.finish(), 0);
    auto want = plain.screen(), got = paused.screen();
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 80; ++col) {
            VtCell a = want->cell(row, col), b = got->cell(row, col);
            // ASSERT ends the test at the first differing cell, so one shifted row doesn't report
            // hundreds of failures.
            ASSERT_EQ(a.ch, b.ch) << row << "," << col << ": " << vt_row(*got, row);
            ASSERT_EQ(a.fg, b.fg) << row << "," << col;
            ASSERT_EQ(a.bg, b.bg) << row << "," << col;
        }
}

TEST_F(HostTest, SkeldonBrightensWhatTheShellPrinted) {
    HostSession host({"run", script("s.sh", "clear; printf '\\033[34mblue\\033[0m plain\\n'; skeldon /brgt")}, dir_);
    // The script's status is that of its last command, skeldon, and any value from 0 up is
    // accepted; the cells below decide the test.
    ASSERT_GE(host.finish(), 0);
    auto vt = host.screen();
    EXPECT_EQ(vt_row(*vt, 0), "blue plain");
    // "blue " takes columns 0 to 4, so column 5 holds the first letter of "plain".
    VtCell blue = vt->cell(0, 0), plain = vt->cell(0, 5);
    // Bright colours are the plain ones plus 8: blue 4 becomes 12, light grey 7 becomes 15.
    EXPECT_EQ(blue.fg, 12) << "light blue";
    EXPECT_EQ(plain.fg, 15) << "white, from light grey";
}

TEST_F(HostTest, CtrlCReachesTheScriptThroughTheInnerTerminal) {
    HostSession host({"run", script("s.sh", "echo waiting; sleep 30; echo after")}, dir_);
    ASSERT_TRUE(host.wait_text("waiting"));
    // Past the shell's fork of sleep: a Ctrl+C inside that moment is lost in
    // any terminal (the new child still has the shell's handler).
    ::usleep(300000);
    // Byte 3 is what Ctrl+C types. The terminal's line discipline turns it into SIGINT for the
    // foreground processes, so the script needs no code for it.
    host.send("\x03");
    EXPECT_EQ(host.finish(5000), 128 + SIGINT);
    // Had the interrupt ended sleep alone, the shell would have gone on to this echo.
    EXPECT_EQ(host.output().find("after"), std::string::npos);
}

// However the host is told to end, the script's terminal is hung up (its
// trap runs) and the host's status says why.
TEST_F(HostTest, SignalsAndAClosedTerminalHangUpTheScript) {
    struct Case {
        const char* what;
        int signal;  // 0: the outer terminal is closed
        int status;
    } cases[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP}, {"closed terminal", 0, 128 + SIGHUP}};
    for (const Case& c : cases) {
        // Removes the file of the previous case, so that each case has to prove its own trap ran.
        std::remove((dir_ + "/hup.txt").c_str());
        // A shell runs a trap at once while it sits in wait, but puts it off until a foreground
        // command ends. With a plain sleep 30 the trap would come far too late.
        HostSession host({"run", script("s.sh", "trap 'echo hung-up > hup.txt; exit 1' HUP; echo waiting; "
                                                "sleep 30 & wait")},
                         dir_);
        ASSERT_TRUE(host.wait_text("waiting")) << c.what;
        if (c.signal) {
            ::kill(host.pid(), c.signal);
            EXPECT_EQ(host.finish(10000), c.status) << c.what;
            // Looked for just in the signal cases, where the outer terminal is still open to
            // receive the sequence.
            EXPECT_NE(host.output().find("\x1b[?25h"), std::string::npos) << c.what << ": the cursor shown again";
        } else {
            EXPECT_EQ(host.close_terminal(), c.status) << c.what;
        }
        // Read right after the host has ended, so the trap must have finished its writing by then.
        EXPECT_EQ(file_read(dir_ + "/hup.txt"), "hung-up\n") << c.what;
    }
}

TEST_F(HostTest, ATerminalMadeLargeEnoughShowsTheScreen) {
    // The script stays alive until the file go appears, so the resize is sure to meet a running
    // session however slow the machine is.
    HostSession host({"run", script("s.sh", "echo shown-after-resize; while [ ! -e go ]; do sleep 0.05; done")}, dir_, 20, 60);
    ASSERT_TRUE(host.wait_text("too small"));
    host.resize(25, 80);
    // The text was printed while the terminal was too small, so it must come from the kept screen.
    // EXPECT lets the test go on and write go even if the text is missing, which ends the script.
    EXPECT_TRUE(host.wait_text("shown-after-resize"));
    file_write(dir_ + "/go", "");
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(HostTest, LargerOuterTerminalIsClearedOutsideThePcScreen) {
    HostSession host({"run", script("s.sh", "echo hi; fenk +31")}, dir_, 30, 100);
    ASSERT_EQ(host.finish(), 0);
    auto vt = host.screen('#');  // what the terminal showed before
    // The samples sit on both sides of the edges: row 24 and column 79 are the last of the PC
    // screen, column 80 is the first outside it. Of the 20 cells, the 14 outside must have lost
    // the '#' put there beforehand.
    for (int row : {0, 12, 24, 26, 29})
        for (int col : {0, 79, 80, 99}) {
            if (row >= 25 || col >= 80) {
                EXPECT_EQ(vt->cell(row, col).ch, U' ') << row << "," << col;
            }
        }
    EXPECT_EQ(vt->cell(12, 40).bg, kAnsiOfPc[1]) << "the PC screen in blue";
    EXPECT_NE(vt->cell(12, 90).bg, kAnsiOfPc[1]);
}

TEST_F(HostTest, SmallerOuterTerminalShowsANoticeAndTheScriptRuns) {
    HostSession host({"run", script("s.sh", "echo ran > ran.txt; sleep 0.3")}, dir_, 20, 60);
    ASSERT_EQ(host.finish(), 0);
    EXPECT_EQ(file_read(dir_ + "/ran.txt"), "ran\n");
    auto vt = host.screen();
    // The notice gives columns before rows, while the session takes rows first.
    EXPECT_NE(vt_row(*vt, 0, 60).find("60 x 20"), std::string::npos) << vt_row(*vt, 0, 60);
}

TEST_F(HostTest, MegabyteBurstIsInterpretedToTheLastScreen) {
    {
        // The inner block closes the stream, which flushes the file before the script reads it.
        // Lines have at most 60 characters, so none wraps and each takes one row; their changing
        // lengths would show remains of longer lines.
        std::ofstream big(dir_ + "/big.txt");
        for (int i = 1; i <= 20000; ++i) big << "line " << i << " of the burst " << std::string(i % 37, '.') << "\n";
    }
    HostSession host({"run", script("s.sh", "cat big.txt")}, dir_);
    ASSERT_EQ(host.finish(60000), 0);
    auto vt = host.screen();
    // The last line is on row 23 and the final newline scrolls no more.
    for (int back = 0; back < 23; ++back) {
        int i = 20000 - back;
        std::string line = "line " + std::to_string(i) + " of the burst " + std::string(i % 37, '.');
        EXPECT_EQ(vt_row(*vt, 23 - back), line.substr(0, line.find_last_not_of(' ') + 1));
    }
}

TEST_F(HostTest, LessAndViWorkInside) {
    file_write(dir_ + "/text.txt", "first line of the text\nsecond line\n");
    struct Case {
        const char* program;
        // For vi, Escape first leaves whatever mode it is in, so that :q is taken as a command.
        const char* quit;
    } cases[] = {{"less", "q"}, {"vi", "\x1b:q\r"}};
    for (const Case& c : cases) {
        HostSession host({"run", script("s.sh", std::string(c.program) + " text.txt; echo status=$?")}, dir_);
        ASSERT_TRUE(host.wait_text("first line of the text")) << c.program;
        host.send(c.quit);
        EXPECT_EQ(host.finish(), 0) << c.program;
        // The script ends with echo, so its own status is 0 whatever the program did; the
        // program's status is in this text.
        EXPECT_TRUE(host.wait_text("status=0", 100)) << c.program;
    }
}

TEST_F(HostTest, BellAndModesPassThroughAndModesEndReset) {
    // The script switches on mouse reports (1000) and bracketed paste (2004) and leaves them on,
    // so the resets found below must come from the host.
    HostSession host({"run", script("s.sh", "printf '\\033[?1000h\\033[?2004h\\a'; sleep 0.2")}, dir_);
    ASSERT_EQ(host.finish(), 0);
    const std::string& out = host.output();
    std::size_t on = out.find("\x1b[?1000h"), off = out.find("\x1b[?1000l");
    EXPECT_NE(on, std::string::npos);
    EXPECT_NE(off, std::string::npos);
    EXPECT_LT(on, off);
    EXPECT_NE(out.find("\x1b[?2004l"), std::string::npos);
    EXPECT_NE(out.find('\a'), std::string::npos);
}

TEST_F(HostTest, RecordingAndPictureOfTheWholeSession) {
    HostSession host({"run", "--record", "s.cast", "--png", "s.png", script("s.sh", "echo shell-line; fenk /prt +31 5 5 10 20")},
                     dir_);
    ASSERT_EQ(host.finish(), 0);
    std::string cast = file_read(dir_ + "/s.cast");
    EXPECT_NE(cast.find("shell-line"), std::string::npos) << "the shell's lines are recorded too";
    DecodedPng png;
    ASSERT_TRUE(png_decode(file_read(dir_ + "/s.png"), &png));
    EXPECT_EQ(png.width, 720);
    // The middle of the cell at row 7, column 12: cells are 9 by 16 pixels, so x is 112 and y is
    // 120. The cell is blank, so the pixel shows the background.
    EXPECT_EQ(png.at(12 * 9 + 4, 7 * 16 + 8), 0x0000AAu) << "the blue rectangle";
}

TEST_F(HostTest, BatkitPngDrawsTheLiveScreen) {
    // batkit png runs inside the session it draws and finds it through BATKIT_HOST, so the picture
    // is made before the host ends.
    HostSession host({"run", script("s.sh", "fenk +31; batkit png \"$BATKIT_HOST\" live.png")}, dir_);
    ASSERT_EQ(host.finish(), 0);
    DecodedPng png;
    ASSERT_TRUE(png_decode(file_read(dir_ + "/live.png"), &png));
    // Pixel (400, 300) is in row 18, column 44, a cell fenk has just filled.
    EXPECT_EQ(png.at(400, 300), 0x0000AAu);
}

}  // namespace
