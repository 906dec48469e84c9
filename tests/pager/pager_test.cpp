// The pager's moves over small files held in memory: what the rows show,
// where the end marker stands, and which keys are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/screen.h"
#include "pager/frame.h"
#include "pager/line_reader.h"
#include "pager/pager.h"
#include "support/test_machine.h"

using namespace murlo;

namespace {

struct MemoryFile {
    std::string bytes;
    std::size_t pos = 0;
};

long memory_read(void* context, void* buffer, std::size_t n) {
    auto* f = static_cast<MemoryFile*>(context);
    std::size_t left = f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0;
    if (n > left) n = left;
    std::memcpy(buffer, f->bytes.data() + f->pos, n);
    f->pos += n;
    return static_cast<long>(n);
}

void memory_seek(void* context, uint64_t offset) { static_cast<MemoryFile*>(context)->pos = offset; }

MemoryFile g_file;

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// A fresh virtual screen with the frame and the first page of `bytes`.
void open_pager(const std::string& bytes) {
    test_machine_reset();
    screen_select();
    g_file = MemoryFile{bytes, 0};
    frame_draw("T.TXT", 0x1F);
    pager_reset({&g_file, memory_read, memory_seek}, 0x1F);
    pager_show_page();
}

std::string row(int r) {
    std::string text = test_row_text(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool marker_shown() { return test_row_text(23).substr(32, 15) == "[ END OF FILE ]"; }

// Plays moves (d down, u up, n page down, p page up, h home, e end) and
// answers "+" for each done and "-" for each refused.
std::string play(const std::string& moves) {
    std::string result;
    for (char m : moves) {
        bool done = false;
        switch (m) {
            case 'd': done = pager_line_down(); break;
            case 'u': done = pager_line_up(); break;
            case 'n': done = pager_page_down(); break;
            case 'p': done = pager_page_up(); break;
            case 'h': done = pager_go_to_start(); break;
            case 'e': done = pager_go_to_end(false); break;
        }
        result += done ? '+' : '-';
    }
    return result;
}

}  // namespace

// The file cases: after the moves, the first and last text rows, the
// marker, and the refusals.
TEST(Pager, FileCases) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* moves;
        const char* answers;
        std::string row1, row22;
        bool marker;
    };
    const std::string long_line(200, 'x');
    const std::string eighty(80, 'y');
    const Case cases[] = {
        {"empty file: only PgUp and Home, which redraw", "", "dnepuh", "---+-+", "", "", true},
        {"22 lines: first page without the marker", numbered_lines(22), "", "", "line 0", "line 21", false},
        {"22 lines: Down brings the empty last line", numbered_lines(22), "d", "+", "line 1", "", true},
        {"22 lines: Down, Up back to the top", numbered_lines(22), "du", "++", "line 0", "line 21", false},
        {"22 lines: Down, Home", numbered_lines(22), "dh", "++", "line 0", "line 21", false},
        {"22 lines: Down, PgUp", numbered_lines(22), "dp", "++", "line 0", "line 21", false},
        {"first page refuses Up, PgUp and Home", numbered_lines(100), "uph", "---", "line 0", "line 21", false},
        {"End shows the last 22 lines", numbered_lines(100), "e", "+", "line 79", "", true},
        {"End twice refuses", numbered_lines(100), "ee", "+-", "line 79", "", true},
        {"End, Up", numbered_lines(100), "eu", "++", "line 78", "line 99", false},
        {"End, PgUp", numbered_lines(100), "ep", "++", "line 57", "line 78", false},
        {"End, Up, PgDn aligns on the end", numbered_lines(100), "eun", "+++", "line 79", "", true},
        {"PgDn twice, Home", numbered_lines(100), "nnh", "+++", "line 0", "line 21", false},
        {"Down twice, Up", numbered_lines(100), "ddu", "+++", "line 1", "line 22", false},
        {"PgDn, PgUp", numbered_lines(100), "np", "++", "line 0", "line 21", false},
        {"three pages, PgUp", numbered_lines(100), "nnp", "+++", "line 22", "line 43", false},
        {"200 characters: 80, 80, 40", long_line + "\n", "", "", long_line.substr(0, 80), "", true},
        {"80 characters and CR LF: an empty line after", eighty + "\r\nz", "", "", eighty, "", true},
        {"Ctrl+Z ends the file", "a\nb\x1A" "c\nd\n", "e", "-", "a", "", true},
        {"carriage returns are skipped", "a\r\rb\r\n", "", "", "ab", "", true},
    };
    for (const Case& c : cases) {
        open_pager(c.bytes);
        EXPECT_EQ(play(c.moves), c.answers) << c.name;
        EXPECT_EQ(row(1), c.row1) << c.name;
        EXPECT_EQ(row(22), c.row22) << c.name;
        EXPECT_EQ(marker_shown(), c.marker) << c.name;
        EXPECT_EQ(row(23).find("[ END OF FILE ]") != std::string::npos, c.marker) << c.name;
    }
}

TEST(Pager, LongLinesTabsAndZeroBytes) {
    open_pager(std::string(200, 'x') + "\n" + std::string(76, 'a') + "\tX\n" + "ab" + std::string(1, '\0') + "cd\n");
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(3), std::string(40, 'x'));
    EXPECT_EQ(test_row_text(4), std::string(80, 'a').replace(76, 4, "    "));
    EXPECT_EQ(row(5), "X");
    EXPECT_EQ(row(6), "ab");  // nothing after the zero byte
    EXPECT_EQ(test_attr(6, 79), 0x1F);
    EXPECT_EQ(pager_state().last_line, 6);
}

// More display lines than the table holds: line 12799 is the last one.
TEST(Pager, LineLimit) {
    open_pager(numbered_lines(13000));
    EXPECT_EQ(play("e"), "+");
    EXPECT_EQ(row(22), "line 12799");
    EXPECT_EQ(row(1), "line 12778");
    EXPECT_TRUE(marker_shown());
    EXPECT_EQ(pager_state().last_line, 12799);
    EXPECT_EQ(play("dne"), "---");
    EXPECT_EQ(play("u"), "+");
    EXPECT_EQ(row(1), "line 12777");
    EXPECT_EQ(play("d"), "+");  // back down to the limit
    EXPECT_EQ(row(22), "line 12799");
    EXPECT_TRUE(marker_shown());
    EXPECT_EQ(play("p"), "+");
    EXPECT_EQ(row(1), "line 12756");
}

// A page turn that meets the end shows a short page; Up from there redraws
// the 22 lines before the last in full.
TEST(Pager, UpFromAShortPageRedrawsInFull) {
    open_pager(numbered_lines(29));  // lines 0-28 and the empty line 29
    EXPECT_EQ(play("n"), "+");
    EXPECT_EQ(row(1), "line 22");
    EXPECT_EQ(row(7), "line 28");
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(row(9), "");
    EXPECT_TRUE(marker_shown());
    EXPECT_EQ(play("u"), "+");
    EXPECT_FALSE(marker_shown());
    for (int r = 1; r <= 22; ++r) EXPECT_EQ(row(r), "line " + std::to_string(r + 6)) << r;
    EXPECT_EQ(play("d"), "+");  // the empty last line comes back with the marker
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(21), "line 28");
    EXPECT_TRUE(marker_shown());
    // PgUp from the short page: the page ending 22 lines before the last.
    open_pager(numbered_lines(49));
    EXPECT_EQ(play("nnp"), "+++");
    EXPECT_EQ(row(1), "line 6");
    EXPECT_EQ(row(22), "line 27");
}

// A file that shrinks under the pager must not take it off its table.
TEST(Pager, FileThatShrinksOrGrows) {
    open_pager(numbered_lines(30));
    EXPECT_EQ(play("e"), "+");
    g_file.bytes = numbered_lines(5);
    EXPECT_EQ(play("uuppuhnde").size(), 9u);
    EXPECT_GE(pager_state().next_line, 0);
    g_file.bytes = numbered_lines(400);
    EXPECT_EQ(play("hneuuuppnnnde").size(), 13u);
    EXPECT_GE(pager_state().next_line, 0);
    EXPECT_LE(pager_state().next_line, kLastTableLine);
}
