// batkit png, end to end: screens go in as screen files or run reports, the
// PNG that comes out is decoded with libpng and every pixel of the cells
// under test is compared with the font's bitmap and the VGA palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/screen_image.h"
#include "kit/vga_font.h"
#include "platform/pc/cp437.h"
#include "platform/automation/screen_file.h"
#include "kit/kit_support.h"
#include "support/test_machine.h"

namespace {

using kit::VgaFont;

// Checks batkit png from outside: a screen is built in memory or taken from a velk run, the tool
// turns it into a PNG, and the decoded pixels are compared with the font's bits and these palette
// colours. screen_blank and cell_set make the screen, png_of_screen runs the tool on it, and
// cell_mismatch compares one cell, using the font that font() loads once for the whole process.
// Other tests give the font parser a font made here, or check the statuses and messages for bad
// input and wrong usage.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kCyan = 0x00AAAA, kRed = 0xAA0000,
                   kBrown = 0xAA5500, kGrey = 0xAAAAAA, kDarkGrey = 0x555555, kBrightBlue = 0x5555FF,
                   kBrightRed = 0xFF5555, kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

const VgaFont& font() {
    static VgaFont loaded;
    // A local static is initialised once, so the font is loaded on the first call. loaded is
    // declared before it and thus already exists when the lambda fills it. A failed load is
    // reported in the test that called first.
    static bool once = [] {
        std::string error;
        EXPECT_TRUE(kit::vga_font_load(kit::kDefaultFontPath, &loaded, &error)) << error;
        return true;
    }();
    (void)once;
    return loaded;
}

// The screen file of a blank screen (0x07) with the cursor hidden.
std::vector<uint8_t> screen_blank(uint8_t mode, bool blink) {
    // 4000 bytes of character and attribute pairs for 80 x 25 cells, then a 12-byte trailer.
    std::vector<uint8_t> bytes(4012, 0);
    for (std::size_t i = 0; i < 4000; i += 2) bytes[i] = ' ', bytes[i + 1] = 0x07;
    // Bytes 4 to 7 of the trailer are the cursor's row, column, start and end line; bit 0x20 in
    // the start line hides the cursor. Mode and blink follow at 8 and 9.
    const uint8_t trailer[12] = {'B', 'K', 'S', 1, 0, 0, 0x20, 0x07, mode, static_cast<uint8_t>(blink), 0, 0};
    std::memcpy(bytes.data() + 4000, trailer, 12);
    return bytes;
}

void cell_set(std::vector<uint8_t>& screen, int row, int col, uint8_t ch, uint8_t attr) {
    // Two bytes a cell, row by row: row 12, column 40 is cell 1000, so its character is at 2000
    // and its attribute at 2001. Row 24, column 79 ends at 3999, just before the trailer.
    screen[static_cast<std::size_t>((row * 80 + col) * 2)] = ch;
    screen[static_cast<std::size_t>((row * 80 + col) * 2 + 1)] = attr;
}

// Runs batkit png on the screen file and decodes its PNG.
DecodedPng png_of_screen(const std::vector<uint8_t>& screen, const std::vector<std::string>& options = {}) {
    std::string dir = temp_dir();
    file_write(dir + "/screen", std::string(screen.begin(), screen.end()));
    std::vector<std::string> args{"png"};
    // Options go before the two file names, the input first and the output second.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir + "/screen");
    args.push_back(dir + "/out.png");
    ToolRun run = tool_run("batkit", args);
    EXPECT_EQ(run.status, 0) << run.err;
    DecodedPng png;
    EXPECT_TRUE(png_decode(file_read(dir + "/out.png"), &png));
    std::remove((dir + "/screen").c_str());
    std::remove((dir + "/out.png").c_str());
    ::rmdir(dir.c_str());
    return png;
}

// The first pixel of a cell that differs from what is expected, or "".
// Rows first..last are all foreground (cursor or underline).
std::string cell_mismatch(const DecodedPng& png, int row, int col, uint8_t ch, uint32_t fg, uint32_t bg, bool glyph,
                          bool ninth_repeats, int full_first = -1, int full_last = -2) {
    const auto& bits = font().glyphs[ch];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {
            // Bit 7 is the leftmost pixel. Cells are nine pixels wide but the font has eight, so
            // column 8 either repeats bit 0, the pixel to its left, or stays background. Without
            // glyph, the whole pattern is background.
            bool on = glyph && (x < 8 ? (bits[static_cast<std::size_t>(y)] >> (7 - x) & 1)
                                      : ninth_repeats && (bits[static_cast<std::size_t>(y)] & 1));
            // Comes after the glyph test, so a cursor or underline covers all nine columns
            // whatever the glyph has there. The default range, -1 to -2, is empty and matches no
            // line.
            if (y >= full_first && y <= full_last) on = true;
            uint32_t want = on ? fg : bg;
            // Holds for pictures at scale 1: the cell at row 12, column 41 starts at pixel (369,
            // 192).
            uint32_t got = png.at(col * 9 + x, row * 16 + y);
            if (got != want) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d,%d) of the cell is %06X, not %06X", x, y, got, want);
                return text;
            }
        }
    return "";
}

TEST(VgaFont, DefaultFontHasEveryCharacterAtItsCode) {
    // The font of the console-data package is in code page order, so its
    // Unicode table must lead every code back to its own glyph.
    std::string raw;
    // The font file is unpacked by gzip and read as raw bytes, which gives the comparison a source
    // that doesn't pass through the kit's own loader.
    FILE* pipe = popen((std::string("gzip -dc ") + kit::kDefaultFontPath).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[8192];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) raw.append(buffer, n);
    pclose(pipe);
    // A four-byte header and 256 glyphs of 16 bytes, 4100 in all. Checked with ASSERT, because the
    // loop below indexes up to that size.
    ASSERT_GE(raw.size(), 4u + 256 * 16);
    // Starts at 1 because code 0 is expected to be blank whatever the file holds there, which the
    // last loop checks. The glyph of 'A' (65) starts at byte 4 + 65 * 16 = 1044.
    for (int code = 1; code < 256; ++code)
        for (int row = 0; row < 16; ++row)
            ASSERT_EQ(font().glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)],
                      static_cast<uint8_t>(raw[static_cast<std::size_t>(4 + code * 16 + row)]))
                << "code " << code << " row " << row;
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(font().glyphs[0xDB][static_cast<std::size_t>(row)], 0xFF) << "full block";
        EXPECT_EQ(font().glyphs[0x20][static_cast<std::size_t>(row)], 0x00) << "blank";
        EXPECT_EQ(font().glyphs[0x00][static_cast<std::size_t>(row)], 0x00) << "code 0 is a blank";
    }
}

// A PSF 2 font written here: glyphs in reverse code order, the Unicode
// table saying so; glyph k is filled with the byte k.
std::string psf2_reversed(bool with_table, int drop_code = -1) {
    std::string bytes;
    // Appends a number with its lowest byte first, the byte order of PSF 2 headers.
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    le32(0x864AB572);
    le32(0);
    // The header's own length: eight numbers of four bytes.
    le32(32);
    le32(with_table ? 1 : 0);
    le32(256);
    le32(16);
    le32(16);
    le32(8);
    // Sixteen equal rows for each glyph, so a single row is enough to tell which glyph a code was
    // led to.
    for (int glyph = 0; glyph < 256; ++glyph) bytes += std::string(16, static_cast<char>(glyph));
    if (!with_table) return bytes;
    for (int glyph = 0; glyph < 256; ++glyph) {
        // Glyph 190 stands for code 65, 'A'. A parser that took glyphs in file order would put
        // glyph 65 there instead.
        int code = 255 - glyph;
        // A dropped code still gets its end mark below. The entries after it stay in step with
        // their glyphs, and just this one character has no glyph.
        if (code != drop_code) {
            std::string utf8;
            cp437_append_utf8(utf8, static_cast<uint8_t>(code));
            bytes += utf8;
        }
        // 0xFF ends one glyph's entry; it can't occur inside UTF-8 text.
        bytes += '\xFF';
    }
    return bytes;
}

TEST(VgaFont, FollowsTheUnicodeTableAndRefusesFontsItCannotUse) {
    VgaFont reversed;
    std::string error;
    ASSERT_TRUE(kit::vga_font_parse(psf2_reversed(true), &reversed, &error)) << error;
    // Row 0 of the glyph for 'A' must be 190, that is 255 - 65.
    for (int code = 1; code < 256; ++code) EXPECT_EQ(reversed.glyphs[static_cast<std::size_t>(code)][0], 255 - code) << code;

    // The cases differ in what is wrong. 1000 bytes end within the glyphs, which need 32 + 4096,
    // and 0x41 is 'A', hence U+0041 in the message. The last one is a PSF 1 font with glyphs 14
    // lines high.
    struct Case {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"not a font at all", "not a PSF font"},
        {psf2_reversed(false), "no Unicode table"},
        {psf2_reversed(true, 0x41), "U+0041"},
        {psf2_reversed(true).substr(0, 1000), "cut short"},
        {std::string("\x36\x04\x02\x0e", 4) + std::string(256 * 14, '\0'), "not 8 x 16"},
    };
    for (const Case& c : cases) {
        VgaFont font;
        // Emptied so that a message from the case before can't satisfy this one.
        error.clear();
        EXPECT_FALSE(kit::vga_font_parse(c.bytes, &font, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(BatkitPng, CellsShowGlyphsAndColoursAsTheVgaDoes) {
    struct Case {
        // The low four bits of attr are the foreground and the high four the background. With
        // blink on, the top bit means blinking and leaves three bits for the background: 0x9E is
        // on blue (1) then, and on bright blue (9) with blink off. Mode 7 is monochrome and mode 3
        // colour.
        uint8_t ch, attr, mode;
        bool blink;
        uint32_t fg, bg;
        bool glyph, ninth_repeats, underline;
        const char* what;
    } cases[] = {
        {'A', 0x07, 3, true, kGrey, kBlack, true, false, false, "grey on black"},
        {'g', 0x1E, 3, true, kYellow, kBlue, true, false, false, "yellow on blue"},
        {'#', 0x4A, 3, true, 0x55FF55, kRed, true, false, false, "bright green on red"},
        {0x06, 0x60, 3, true, kBlack, kBrown, true, false, false, "brown, not olive"},
        {0x01, 0x38, 3, true, kDarkGrey, kCyan, true, false, false, "dark grey on cyan"},
        {0xC4, 0x2F, 3, true, kWhite, kGreen, true, true, false, "line drawing: ninth column repeats"},
        {0xDB, 0x0C, 3, true, kBrightRed, kBlack, true, true, false, "full block joins its neighbour"},
        {0xDF, 0x07, 3, true, kGrey, kBlack, true, true, false, "last code of the line-drawing range"},
        {0xC0, 0x07, 3, true, kGrey, kBlack, true, true, false, "first code of the line-drawing range"},
        // Glyphs with pixels in their eighth column outside the range: a
        // blank ninth column.
        {0xB2, 0x07, 3, true, kGrey, kBlack, true, false, false, "0xB2 (dark shade) is outside the range"},
        {0xB0, 0x07, 3, true, kGrey, kBlack, true, false, false, "0xB0 (light shade) is outside the range"},
        {'_', 0x07, 3, true, kGrey, kBlack, true, false, false, "underscore is outside the range"},
        {'B', 0x9E, 3, true, kYellow, kBlue, true, false, false, "blinking text in its visible phase"},
        {'B', 0x9E, 3, false, kYellow, kBrightBlue, true, false, false, "bright background"},
        {'C', 0xF4, 3, false, kRed, kWhite, true, false, false, "bright grey background is white"},
        {'M', 0x07, 7, true, kGrey, kBlack, true, false, false, "mono normal"},
        {'M', 0x0F, 7, true, kWhite, kBlack, true, false, false, "mono intense"},
        {'M', 0x70, 7, true, kBlack, kGrey, true, false, false, "mono reverse"},
        {'M', 0xF0, 7, false, kBlack, kWhite, true, false, false, "mono reverse, bright background"},
        {'M', 0x01, 7, true, kGrey, kBlack, true, false, true, "mono underline"},
        {'M', 0x09, 7, true, kWhite, kBlack, true, false, true, "mono intense underline"},
        {'M', 0x00, 7, true, kBlack, kBlack, false, false, false, "mono: nothing shown"},
        {'M', 0x88, 7, false, kBlack, kBlack, false, false, false, "mono: nothing shown, any high bits"},
        {'M', 0x1E, 7, true, kWhite, kBlack, true, false, false, "mono: colours mean intensity only"},
        {0xC5, 0x07, 7, true, kGrey, kBlack, true, true, false, "mono line drawing"},
    };
    // Mode and blinking hold for a whole screen, so the cases are spread over four screens, each
    // case on the one that matches it.
    for (int mode : {3, 7})
        for (bool blink : {true, false}) {
            std::vector<uint8_t> screen = screen_blank(static_cast<uint8_t>(mode), blink);
            int index = 0;
            for (const Case& c : cases) {
                ++index;
                // The place comes from the case's number, counted from 1: case 14 goes to row 3,
                // column 13. The gaps leave blank cells around each case, and 25 cases reach no
                // further than row 5.
                if (c.mode == mode && c.blink == blink) cell_set(screen, index / 10 * 2 + 1, index % 10 * 3 + 1, c.ch, c.attr);
            }
            DecodedPng png = png_of_screen(screen);
            ASSERT_EQ(png.width, 720);
            ASSERT_EQ(png.height, 400);
            index = 0;
            for (const Case& c : cases) {
                // Counted before the skip, so the numbers agree with those used when the screen
                // was filled.
                ++index;
                if (c.mode != mode || c.blink != blink) continue;
                int row = index / 10 * 2 + 1, col = index % 10 * 3 + 1;
                // An underline is the cell's last scan line, 15; other cells get the empty range.
                EXPECT_EQ(cell_mismatch(png, row, col, c.ch, c.fg, c.bg, c.glyph, c.ninth_repeats,
                                        c.underline ? 15 : -1, c.underline ? 15 : -2),
                          "")
                    << c.what;
            }
            // The last cell of the screen, which no case uses, must still be grey on black.
            EXPECT_EQ(cell_mismatch(png, 24, 79, ' ', kGrey, kBlack, true, false), "") << "blank cell";
        }
}

TEST(BatkitPng, CursorIsDrawnInItsScanLines) {
    struct Case {
        uint8_t start, end, mode;
        int first, last;  // -1: not shown
        const char* what;
    } cases[] = {
        {0x06, 0x07, 3, 13, 14, "colour underline cursor"},
        {0x0B, 0x0C, 7, 13, 14, "mono underline cursor"},
        {0x00, 0x07, 3, 0, 15, "block"},
        {0x04, 0x07, 3, 8, 15, "half block"},
        {0x0D, 0x0E, 3, 13, 14, "lines already in VGA scale"},
        {0x00, 0x02, 3, 0, 2, "short cursor at the top stays"},
        {0x26, 0x07, 3, -1, -1, "hidden"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> screen = screen_blank(c.mode, true);
        cell_set(screen, 12, 40, 'x', 0x1E);
        // The trailer's cursor bytes: row, column, start line and end line.
        screen[4004] = 12, screen[4005] = 40, screen[4006] = c.start, screen[4007] = c.end;
        DecodedPng png = png_of_screen(screen);
        // The same attribute 0x1E is yellow on blue in colour, but in mono it means just intense
        // text: white on black.
        uint32_t fg = c.mode == 7 ? kWhite : kYellow, bg = c.mode == 7 ? kBlack : kBlue;
        EXPECT_EQ(cell_mismatch(png, 12, 40, 'x', fg, bg, true, false, c.first, c.first < 0 ? -2 : c.last), "") << c.what;
        // Shows that the cursor stops at its own cell and doesn't run on along the scan line.
        EXPECT_EQ(cell_mismatch(png, 12, 41, ' ', kGrey, kBlack, true, false), "") << c.what << ": neighbour";
    }
}

TEST(BatkitPng, ScaleMultipliesEveryPixel) {
    std::vector<uint8_t> screen = screen_blank(3, true);
    // Characters 0xB0 to 0xDF, starting again at column 48, take in codes with and without a
    // repeated ninth column. The column is also the attribute, so colours change from cell to
    // cell.
    for (int col = 0; col < 80; ++col) cell_set(screen, 3, col, static_cast<uint8_t>(0xB0 + col % 48), static_cast<uint8_t>(col));
    DecodedPng one = png_of_screen(screen);
    DecodedPng three = png_of_screen(screen, {"--scale", "3"});
    ASSERT_EQ(three.width, 2160);
    ASSERT_EQ(three.height, 1200);
    for (int y = 40; y < 72; ++y)
        for (int x = 0; x < 720; ++x)
            for (int k = 0; k < 9; ++k)
                ASSERT_EQ(three.at(x * 3 + k % 3, y * 3 + k / 3), one.at(x, y)) << x << "," << y;
}

// A velk run kept as report and screen file: the final screen gives the
// same picture from either, a snap its own, and - reads and writes pipes.
TEST(BatkitPng, ReportsAndScreenFilesGiveTheSamePicture) {
    std::string dir = temp_dir();
    // Keys and clock are fixed, so the run needs nobody at the keyboard. The snap is taken before
    // n answers the question, which is why it needs a picture of its own.
    ToolRun velk = tool_run("velk", {"/ask", "Keep going?"},
                            {"BATKIT_MACHINE=virtual", "BATKIT_KEYS=<wait 1s><snap>n", "BATKIT_CLOCK=2026-12-16T10:00:00",
                             "BATKIT_REPORT=" + dir + "/report.json", "BATKIT_SCREEN=" + dir + "/screen"});
    ASSERT_EQ(velk.status, 0) << velk.err;
    ASSERT_EQ(tool_run("batkit", {"png", dir + "/report.json", dir + "/report.png"}).status, 0);
    ASSERT_EQ(tool_run("batkit", {"png", dir + "/screen", dir + "/screen.png"}).status, 0);
    // Compared byte for byte, so even the encoding must not depend on the kind of input.
    EXPECT_EQ(file_read(dir + "/report.png"), file_read(dir + "/screen.png"));

    // With - as the input and no output name, the PNG arrives on standard output.
    ToolRun snap = tool_run("batkit", {"png", "--snap=1", "-"}, {}, dir + "/report.json");
    ASSERT_EQ(snap.status, 0) << snap.err;
    DecodedPng png;
    ASSERT_TRUE(png_decode(snap.out, &png));
    nlohmann::json report = nlohmann::json::parse(file_read(dir + "/report.json"));
    // The command counts snaps from 1, the report's array from 0.
    const nlohmann::json& shot = report["snaps"][0];
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            auto attr = static_cast<uint8_t>(report_attr(shot, row, col));
            // The attributes are whatever velk drew, so the expected colours are worked out from
            // them and not listed here. No full lines are passed below, so a cursor drawn in the
            // picture would fail the test.
            kit::CellLook look = kit::cell_look(attr, false, true);
            ASSERT_EQ(cell_mismatch(png, row, col, static_cast<uint8_t>(report_char(shot, row, col)), look.fg, look.bg,
                                    true, report_char(shot, row, col) >= 0xC0 && report_char(shot, row, col) <= 0xDF),
                      "")
                << row << "," << col;
        }
    for (const char* name : {"report.json", "screen", "report.png", "screen.png"}) std::remove((dir + "/" + name).c_str());
    ::rmdir(dir.c_str());
}

TEST(BatkitPng, BadInputSaysWhatIsWrongAndWritesNothing) {
    nlohmann::json screenless = {{"exit", 0}, {"snaps", nlohmann::json::array()}};
    nlohmann::json one_snap = {{"exit", 0}, {"snaps", nlohmann::json::array()}};
    {
        nlohmann::json snap;
        // Two hex digits a cell make 160 for 80 columns; "44" is the character 0x44, 'D'.
        snap["chars"] = std::vector<std::string>(25, std::string(160, '4'));
        snap["attrs"] = std::vector<std::string>(25, std::string(160, '0'));
        snap["cursor"] = {{"row", 0}, {"col", 0}, {"start", 6}, {"end", 7}};
        one_snap["snaps"].push_back(snap);
        one_snap["chars"] = snap["chars"];
        one_snap["attrs"] = snap["attrs"];
        one_snap["cursor"] = snap["cursor"];
    }
    nlohmann::json short_row = one_snap;
    // One cell short in row 7, a row the message must name, counting from 0.
    short_row["attrs"][7] = std::string(158, '0');
    std::vector<uint8_t> good_screen = screen_blank(3, true);
    std::string bad_trailer(good_screen.begin(), good_screen.end());
    // Spoils the first byte of the trailer while the length stays right, so the size check can't
    // be what refuses it.
    bad_trailer[4000] = 'X';
    struct Case {
        std::string input;
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {std::string(3999, ' '), {}, "3999 bytes"},
        {bad_trailer, {}, "trailer"},
        {std::string(good_screen.begin(), good_screen.end()), {"--snap", "1"}, "--snap needs a run report"},
        {screenless.dump(), {}, "no screen"},
        {one_snap.dump(), {"--snap", "2"}, "has 1 snap; there is no snap 2"},
        {short_row.dump(), {}, "row 7 is not 160 hex digits"},
        {"{\"chars\": [", {}, "not a run report"},
        {std::string(good_screen.begin(), good_screen.end()), {"--font", "/nonexistent/font.psf"}, "font /nonexistent"},
    };
    std::string dir = temp_dir();
    for (const Case& c : cases) {
        file_write(dir + "/input", c.input);
        std::vector<std::string> args{"png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir + "/input");
        args.push_back(dir + "/out.png");
        ToolRun run = tool_run("batkit", args);
        // Status 1 is for input that can't be used; wrong usage gives 2, as the command test below
        // expects.
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(file_exists(dir + "/out.png")) << c.says;
        // None of the inputs has a second snap, so this run fails even for those whose fault lay
        // in the options. Nothing may reach standard output, where a reader of the pipe would take
        // it for a picture.
        ToolRun piped = tool_run("batkit", {"png", "--snap", "2", "-"}, {}, dir + "/input");
        EXPECT_NE(piped.status, 0);
        EXPECT_TRUE(piped.out.empty()) << c.says << ": nothing on standard output";
    }
    EXPECT_EQ(tool_run("batkit", {"png", dir + "/missing", dir + "/out.png"}).status, 1);
    EXPECT_FALSE(file_exists(dir + "/out.png"));
    std::remove((dir + "/input").c_str());
    ::rmdir(dir.c_str());
}

TEST(BatkitCommand, HelpVersionAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // "" is found in any text, so such a field checks nothing and the status decides.
        const char* out;  // in standard output
        const char* err;  // in standard error
    } cases[] = {
        {{"--help"}, 0, "batkit COMMAND", ""},
        {{"help"}, 0, "png", ""},
        {{"--version"}, 0, "batkit " BATKIT_VERSION, ""},
        {{"help", "png"}, 0, "--snap N", ""},
        {{"png", "--help"}, 0, "--scale N", ""},
        {{}, 2, "", "a command is needed"},
        {{"paint"}, 2, "", "no command \"paint\""},
        {{"help", "paint"}, 2, "", "no command \"paint\""},
        {{"png"}, 2, "", "no input"},
        {{"png", "--scale", "9", "x"}, 2, "", "--scale wants"},
        {{"png", "--snap", "0", "x"}, 2, "", "--snap wants"},
        {{"png", "--snap"}, 2, "", "--snap needs"},
        {{"png", "--shiny", "x"}, 2, "", "unknown option --shiny"},
        {{"png", "a", "b", "c"}, 2, "", "too many files"},
    };
    for (const Case& c : cases) {
        ToolRun run = tool_run("batkit", c.args);
        // Both expected texts are printed on failure, since one of them is empty and the other
        // names the case.
        EXPECT_EQ(run.status, c.status) << c.err << c.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

}  // namespace
