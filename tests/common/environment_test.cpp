// Parent environment: find, remove and set on fixed-size blocks, and the
// block the machine hands out.
#include "common/environment.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/dos/host_services.h"

namespace {

using Strings = std::vector<std::string>;

// Lays the strings out one after another, each followed by a zero byte. The zeros come from the
// initial fill, as does the extra one that marks the end, so size must cover every string plus one
// byte each and one more for the marker.
std::vector<uint8_t> make_block(std::size_t size, const Strings& strings) {
    std::vector<uint8_t> block(size, 0);
    std::size_t at = 0;
    for (const std::string& text : strings) {
        std::memcpy(block.data() + at, text.data(), text.size());
        at += text.size() + 1;
    }
    return block;
}

// The strings up to the end marker; every byte after the marker must be zero.
Strings block_strings(const std::vector<uint8_t>& block) {
    Strings strings;
    std::size_t at = 0;
    // A zero where the next string would begin is the end marker. The loop relies on the block
    // having one.
    while (block[at] != 0) {
        strings.emplace_back(reinterpret_cast<const char*>(block.data() + at));
        at += strings.back().size() + 1;
    }
    for (std::size_t i = at; i < block.size(); ++i) EXPECT_EQ(block[i], 0) << "stray byte at " << i;
    return strings;
}

// With their zero bytes these take 23 and 12 bytes, 35 in all.
const Strings kDos = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"};

}  // namespace

// Each row sets one variable in a fresh block. An existing copy is taken out first and the new one
// appended, so replacing changes the order and can use the room the old value held.
TEST(SetVariable, StoresReplacesAndCutsShort) {
    struct Case {
        const char* what;
        std::size_t size;
        Strings before;
        const char* assignment;
        // 0 when the whole assignment was stored, -1 when it was cut short or not stored at all.
        int result;
        Strings after;
    };
    // The exact fit adds up as 4 bytes for A=1, 11 for B=12345678 and 1 for the marker, 16 in all.
    // In the row without room, 15 bytes of string and the marker fill the block, so it stays as it
    // was. When COUNTER=123456 is replaced, its 15 bytes are freed before the room is measured;
    // otherwise COUNTER=9 would not fit.
    const Case cases[] = {
        {"new variable goes last", 256, kDos, "COUNTER=7", 0, {kDos[0], kDos[1], "COUNTER=7"}},
        {"replacing moves it to the end", 256, {"COUNTER=7", kDos[0], kDos[1]}, "COUNTER=8", 0,
         {kDos[0], kDos[1], "COUNTER=8"}},
        {"a longer name is another variable", 256, {"COUNTERS=5"}, "COUNTER=1", 0, {"COUNTERS=5", "COUNTER=1"}},
        {"exact fit", 16, {"A=1"}, "B=12345678", 0, {"A=1", "B=12345678"}},
        // 22 bytes in use, 10 left: 8 characters, then the two zero bytes.
        {"cut short", 32, {"FILLER=12345678901234"}, "NEWVAR=1234567890123", -1,
         {"FILLER=12345678901234", "NEWVAR=1"}},
        {"no room at all", 16, {"FILLER=1234567"}, "X=1", -1, {"FILLER=1234567"}},
        {"replacing frees room first", 16, {"COUNTER=123456"}, "COUNTER=9", 0, {"COUNTER=9"}},
        {"empty value", 64, {}, "INPUT=", 0, {"INPUT="}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = make_block(c.size, c.before);
        EXPECT_EQ(set_variable(block.data(), static_cast<uint16_t>(c.size), c.assignment), c.result) << c.what;
        EXPECT_EQ(block_strings(block), c.after) << c.what;
        // The last string's zero and the end marker must survive even when a value is cut to fit,
        // or a reader of the block would run past its end.
        EXPECT_EQ(block[c.size - 1], 0) << c.what;
        EXPECT_EQ(block[c.size - 2], 0) << c.what;
    }
}

TEST(SetVariable, SettingTwiceKeepsOneCopy) {
    std::vector<uint8_t> block = make_block(256, kDos);
    ASSERT_EQ(set_variable(block.data(), 256, "COUNTER=7"), 0);
    ASSERT_EQ(set_variable(block.data(), 256, "COUNTER=8"), 0);
    EXPECT_EQ(block_strings(block), (Strings{kDos[0], kDos[1], "COUNTER=8"}));
    // 35 bytes before, then COUNTER=8 and the end marker.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()) + 35), "COUNTER=8");
}

// The name is passed with its equals sign.
TEST(RemoveVariable, ClosesTheGapOrReportsMissing) {
    std::vector<uint8_t> block = make_block(64, {"A=1", "BB=22", "CCC=333"});
    EXPECT_EQ(remove_variable(block.data(), 64, "A="), 0);
    EXPECT_EQ(block_strings(block), (Strings{"BB=22", "CCC=333"}));
    // BB=22 takes 6 bytes with its zero and CCC=333 takes 8, so the marker moves from offset 18 to
    // 14.
    EXPECT_EQ(block[14], 0);  // end marker right after CCC=333

    std::vector<uint8_t> before = block;
    // CC= differs from CCC=333 at its third character. A failed removal must leave every byte
    // alone, hence the comparison of the whole block.
    EXPECT_EQ(remove_variable(block.data(), 64, "CC="), -1);
    EXPECT_EQ(block, before);
    EXPECT_EQ(remove_variable(block.data(), 64, "CCC="), 0);
    EXPECT_EQ(block_strings(block), (Strings{"BB=22"}));
}

// Of two PATH entries the first one counts.
TEST(FindVariable, MatchesWholeNamesAtStringStartWithCase) {
    std::vector<uint8_t> block = make_block(128, {"MYPATH=X", "path=x", "PATHS=1", "PATH=C:\\DOS", "PATH=late"});
    const char* found = find_variable(block.data(), "PATH=");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, "PATH=C:\\DOS");
    // ATH= occurs inside several strings but starts none of them.
    EXPECT_EQ(find_variable(block.data(), "ATH="), nullptr);
    // The search compares just the characters it is given, so without the equals sign PATHS
    // matches the start of PATHS=1. That string lies at 16, after 9 bytes for MYPATH=X and 7 for
    // path=x.
    EXPECT_EQ(find_variable(block.data(), "PATHS"), reinterpret_cast<const char*>(block.data()) + 16);

    std::vector<uint8_t> others = make_block(64, {"MYPATH=X", "path=x"});
    EXPECT_EQ(find_variable(others.data(), "PATH="), nullptr);
    std::vector<uint8_t> empty(16, 0);
    EXPECT_EQ(find_variable(empty.data(), "PATH="), nullptr);
}

// The settings are process-wide, so each test's changes are undone before the next one.
// environment_start comes last because it is what makes the cleared variables take effect.
class ParentEnvironment : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("BATKIT_ENVFILE");
        unsetenv("BATKIT_ENVSIZE");
        environment_start();
    }
};

TEST_F(ParentEnvironment, NoneWithoutHandOff) {
    unsetenv("BATKIT_ENVFILE");
    environment_start();
    EnvironmentBlock block = find_parent_environment();
    EXPECT_EQ(block.bytes, nullptr);
    EXPECT_EQ(block.size, 0);
    // The program's own strings are available even when no parent block is.
    EXPECT_FALSE(dos_own_environment().empty());
}

TEST_F(ParentEnvironment, BlockCopiesOwnStringsAndCountsThem) {
    // The file named here need not exist for a block to be handed out.
    setenv("BATKIT_ENVFILE", "/nonexistent/handoff", 1);
    setenv("BATKIT_ENVSIZE", "1000", 1);
    environment_start();
    EnvironmentBlock block = find_parent_environment();
    ASSERT_NE(block.bytes, nullptr);
    // 1000 is no multiple of 16; the next one is 63 * 16 = 1008.
    EXPECT_EQ(block.size, 1008);  // rounded up to paragraphs

    int used = 0;
    for (const std::string& text : dos_own_environment()) used += static_cast<int>(text.size()) + 1;
    // Counts all own strings with their zero bytes, even those the small block had to leave out.
    EXPECT_EQ(environment_bytes_used(), used);
    // Ten more bytes need an eleventh beside them, so a size of used + 11 is just enough and one
    // byte less is not.
    EXPECT_TRUE(has_room(static_cast<uint16_t>(used + 11), 10));
    EXPECT_FALSE(has_room(static_cast<uint16_t>(used + 10), 10));

    // Own strings that fit are in the block in order; ones that do not are skipped.
    std::vector<uint8_t> copy(block.bytes, block.bytes + block.size);
    Strings in_block = block_strings(copy);
    // Walks the own strings forward and never back. With own strings A, B, C a block of A, C
    // passes, while B, A fails because A is not found from B onwards.
    std::size_t next = 0;
    for (const std::string& text : in_block) {
        while (next < dos_own_environment().size() && dos_own_environment()[next] != text) ++next;
        ASSERT_LT(next, dos_own_environment().size()) << text << " is not an own string in order";
    }

    // With room for all of them the block holds exactly the own strings.
    setenv("BATKIT_ENVSIZE", "65520", 1);
    environment_start();
    block = find_parent_environment();
    // Holds the test to environments that fit with their end marker; in a larger one, strings
    // would be skipped and the equality below could not hold.
    ASSERT_LT(environment_bytes_used() + 1, 65520);
    copy.assign(block.bytes, block.bytes + block.size);
    EXPECT_EQ(block_strings(copy), dos_own_environment());
}

TEST_F(ParentEnvironment, SizeIsHeldBelow64K) {
    setenv("BATKIT_ENVFILE", "/nonexistent/handoff", 1);
    setenv("BATKIT_ENVSIZE", "70000", 1);
    environment_start();
    // 65520 is 4095 * 16, the largest multiple of 16 that a 16-bit size can hold.
    EXPECT_EQ(find_parent_environment().size, 65520);
    unsetenv("BATKIT_ENVSIZE");
    environment_start();
    // Without a requested size the block gets 32768 bytes.
    EXPECT_EQ(find_parent_environment().size, 32768);
}
