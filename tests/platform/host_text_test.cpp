#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"

// A host name's PC spelling leads back to exactly that name: characters the
// code page has are kept as its codes, the rest (look-alikes included) are
// spelt out, so a directory listing always opens what it lists.
TEST(HostNames, EveryNameComesBackFromItsPcSpelling) {
    struct Case {
        std::string host, pc;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\u00e9", "caf\x82"},                  // é is in the code page
        {"stra\u00dfe", "stra\xe1" "e"},           // ß is too
        {"\u03b2eta", "\xfe" "3B2;eta"},           // β only looks like ß's code
        {"\u2126", "\xfe" "2126;"},                // the ohm sign only looks like Ω's
        {"\u03a9", "\xea"},                        // Ω itself is in the code page
        {"\u263a", "\xfe" "263A;"},                // ☺'s code 1 reads back as a control byte
        {"\u4e2d", "\xfe" "4E2D;"},                // not in the code page
        {"\u25a0", "\xfe" "25A0;"},                // ■ begins a spelling, so it is spelt too
    };
    for (const Case& c : cases) {
        std::string pc = machine_name_from_host(c.host);
        EXPECT_EQ(pc, c.pc) << c.host;
        EXPECT_EQ(machine_text_to_host(pc), c.host) << c.host;
    }
}
