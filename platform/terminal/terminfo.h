// The terminal type's description from the terminfo database, read by us:
// one file opened and read, the few capabilities the backend asks for
// looked up in place. A terminfo library would read the same file, copy
// every capability into tables of its own and search its name tables on
// every start, which costs a short run more than all of its drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A compiled terminfo entry (the format tic writes): its standard section
// and the extended one (names such as kUP5 that a terminal may add). Of the
// standard capabilities it knows those the backend asks for (colours,
// erasing, scrolling, margins, keys); any other name is looked for among
// the extended ones.
class TerminfoEntry {
public:
    // The entry in these bytes; nullopt when they are not a whole entry.
    static std::optional<TerminfoEntry> parse(std::string bytes);

    // A boolean capability: false when absent.
    bool flag(std::string_view name) const;
    // A numeric capability: -1 when absent or cancelled.
    int number(std::string_view name) const;
    // A string capability: nullopt when absent or cancelled.
    std::optional<std::string_view> string(std::string_view name) const;

private:
    // Where one section's parts lie in bytes_.
    struct Section {
        std::size_t flags = 0, flag_count = 0;
        std::size_t numbers = 0, number_count = 0;
        std::size_t offsets = 0, string_count = 0;
        std::size_t table = 0, table_size = 0;
        std::size_t names = 0, name_count = 0;  // extended only: offsets of the names
        std::size_t names_table = 0;            // extended only: where the names' strings start
    };
    enum class Kind { kFlag, kNumber, kString };

    explicit TerminfoEntry(std::string bytes) : bytes_(std::move(bytes)) {}
    bool read_counts(std::size_t at, std::size_t (&counts)[5]) const;
    std::size_t lay_out(Section& s, std::size_t at, std::size_t flags, std::size_t numbers, std::size_t strings) const;
    bool parse_standard(std::size_t* end);
    bool parse_extended(std::size_t start);
    int16_t word(std::size_t at) const;
    int number_at(const Section& s, std::size_t index) const;
    std::optional<std::string_view> string_at(std::size_t table, std::size_t table_size, int offset) const;
    std::optional<std::size_t> extended_index(Kind kind, std::string_view name) const;
    void sort_extended_names() const;

    std::string bytes_;
    std::size_t number_bytes_ = 2;  // 4 in the format with 32-bit numbers
    Section standard_, extended_;
    // The extended names, each with its place among them, sorted by name:
    // made at the first extended lookup (a run that reads no key makes
    // none), so that the key decoder's hundred lookups are searches, not scans.
    mutable std::vector<std::pair<std::string_view, std::size_t>> extended_names_;
    mutable bool extended_names_sorted_ = false;
};

// The entry for a terminal type, looked for where the terminfo library
// looks: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS (an empty part meaning
// /usr/share/terminfo), then /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo and /usr/lib/terminfo; in each, under the type's
// first letter or its hex code. nullopt when the type is unknown, or its
// name could leave the directory.
std::optional<TerminfoEntry> terminfo_read(const char* term);
