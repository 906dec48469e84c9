/*
 * Finds a terminal type's compiled terminfo entry on disk and answers questions about its
 * capabilities by name. terminfo_read walks the directories in order of precedence,
 * read_entry_file takes in a whole file, and TerminfoEntry::parse checks it and records where each
 * part lies. Those places are offsets into the one byte string the entry owns, so a lookup decodes
 * just the value asked for, and a string comes back as a view into those bytes. A name goes first
 * to the fixed tables of standard indexes; one they lack is searched for among the entry's
 * extended names, which are sorted at the first such lookup.
 */
#include "platform/terminal/terminfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMagic16 = 0432;   // numbers of 16 bits
constexpr int kMagic32 = 01036;  // numbers of 32 bits (ncurses 6.1 and later)
constexpr std::size_t kCountsBytes = 10;  // five 16-bit counts
constexpr std::size_t kHeaderBytes = 2 + kCountsBytes;  // the magic number, then the counts
// The largest entry tic writes; anything longer is not an entry.
constexpr std::size_t kMaxEntryBytes = 32768;

struct Standard {
    std::string_view name;
    int index;
};

// Where the standard capabilities the backend asks for stand in the
// standard section: their places in the order every terminfo shares.
constexpr Standard kStandardFlags[] = {{"bce", 28}};
constexpr Standard kStandardNumbers[] = {{"colors", 13}};
constexpr Standard kStandardStrings[] = {
    {"csr", 3},     {"blink", 26},  {"ech", 37},    {"kbs", 55},    {"kdch1", 59},  {"kcud1", 61},
    {"khome", 76},  {"kich1", 77},  {"kcub1", 79},  {"knp", 81},    {"kpp", 82},    {"kcuf1", 83},
    {"kind", 84},   {"kri", 85},    {"kcuu1", 87},  {"indn", 109},  {"rin", 113},   {"rep", 121},
    {"kcbt", 148},  {"kend", 164},  {"kent", 165},  {"kDC", 191},   {"kEND", 194},  {"kHOM", 199},
    {"kIC", 200},   {"kLFT", 201},  {"kNXT", 204},  {"kPRV", 206},  {"kRIT", 210},  {"smglr", 368},
};

int find(const Standard* table, std::size_t size, std::string_view name) {
    for (std::size_t i = 0; i < size; ++i)
        if (table[i].name == name) return table[i].index;
    return -1;
}

// kf1 .. kf63: kf1 is at 66 and kf10 at 67 (the oldest order), kf2 .. kf9
// at 68 .. 75, and kf11 .. kf63 at 216 .. 268.
int function_key_index(std::string_view name) {
    // At most two digits are let through, so n stays below 100 and the sum cannot overflow.
    if (name.size() < 3 || name.size() > 4 || name.substr(0, 2) != "kf") return -1;
    int n = 0;
    for (char c : name.substr(2)) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused, so kf01 does not pass for kf1. A refused name such as kf64 is in
    // no standard table either, and ends up looked for among the extended names.
    if (name[2] == '0' || n < 1 || n > 63) return -1;
    if (n == 1) return 66;
    if (n == 10) return 67;
    // Worked through: kf2 gives 68, kf9 gives 75, kf12 gives 217 and kf63 gives 268.
    return n < 10 ? 66 + n : 205 + n;
}

int standard_string_index(std::string_view name) {
    int index = function_key_index(name);
    return index >= 0 ? index : find(kStandardStrings, std::size(kStandardStrings), name);
}

}  // namespace

// Reads two bytes, low byte first, whatever the host's own order: 0x1A 0x01 gives 0x011A, which is
// kMagic16. The casts to uint8_t keep a byte of 0x80 or more from spreading its sign over the high
// byte. There is no bounds check: the caller must know that at + 1 lies inside bytes_.
int16_t TerminfoEntry::word(std::size_t at) const {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes_[at]) | static_cast<uint8_t>(bytes_[at + 1]) << 8);
}

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string bytes) {
    // The sections hold offsets, not pointers, so they stay right when the entry is moved out to
    // the caller.
    TerminfoEntry entry(std::move(bytes));
    std::size_t end = 0;
    if (!entry.parse_standard(&end)) return std::nullopt;
    if (!entry.parse_extended(end)) entry.extended_ = Section{};  // a broken extension: the standard part stands
    return entry;
}

// Fails when the five counts would run past the end or one is negative. Each is thus at most
// 32767, so the sums made of them later cannot wrap.
bool TerminfoEntry::read_counts(std::size_t at, std::size_t (&counts)[5]) const {
    if (at + kCountsBytes > bytes_.size()) return false;
    for (std::size_t i = 0; i < 5; ++i) {
        int count = word(at + 2 * i);
        if (count < 0) return false;
        counts[i] = static_cast<std::size_t>(count);
    }
    return true;
}

// Places flags, numbers and string offsets one after another from at, and returns the first byte
// past the offsets. It checks no bounds; the callers compare the final end with the size. With at
// 32, 29 flags, 14 two-byte numbers and 100 strings, the flags end at 61, the numbers start at 62,
// the offsets at 90, and 290 is returned.
std::size_t TerminfoEntry::lay_out(Section& s, std::size_t at, std::size_t flags, std::size_t numbers,
                                   std::size_t strings) const {
    s.flags = at;
    s.flag_count = flags;
    at += flags;
    at += at % 2;  // numbers start on an even byte
    s.numbers = at;
    s.number_count = numbers;
    at += numbers * number_bytes_;
    s.offsets = at;
    s.string_count = strings;
    return at + strings * 2;
}

bool TerminfoEntry::parse_standard(std::size_t* end) {
    if (bytes_.size() < kHeaderBytes) return false;
    int magic = word(0);
    if (magic != kMagic16 && magic != kMagic32) return false;
    // Must be set before lay_out, which sizes the numbers by it. The extended section uses the
    // same width.
    number_bytes_ = magic == kMagic32 ? 4 : 2;
    std::size_t counts[5];  // name bytes, flags, numbers, strings, table bytes
    if (!read_counts(2, counts)) return false;
    Section& s = standard_;
    s.table = lay_out(s, kHeaderBytes + counts[0], counts[1], counts[2], counts[3]);
    s.table_size = counts[4];
    *end = s.table + s.table_size;
    // The parts follow one another and the table comes last, so this one comparison bounds them
    // all.
    return *end <= bytes_.size();
}

bool TerminfoEntry::parse_extended(std::size_t start) {
    // The extended header starts on an even byte, so an odd end of the standard table is followed
    // by one byte of padding.
    start += start % 2;
    if (start >= bytes_.size()) return true;  // none
    std::size_t counts[5];  // flags, numbers, strings, strings in the table, table bytes
    if (!read_counts(start, counts)) return false;
    Section& s = extended_;
    // The string values' offsets, then one offset for each name: flags',
    // numbers', strings'. (The fourth count, of the strings the table
    // holds, leaves out cancelled values: the offsets are not counted by it.)
    s.names = lay_out(s, start + kCountsBytes, counts[0], counts[1], counts[2]);
    s.name_count = s.flag_count + s.number_count + s.string_count;
    s.table = s.names + s.name_count * 2;
    s.table_size = counts[4];
    // Has to come before the loop below, which reads offsets and table bytes without further
    // checks of its own.
    if (s.table + s.table_size > bytes_.size()) return false;
    // The names follow the last of the values in the table.
    s.names_table = 0;
    // Takes the furthest end of any value, since values need not lie in the order of their
    // offsets. Values "ab" at 0 and "c" at 3 end, with their terminating nuls, at 3 and 5, so the
    // names start at 5. Absent and cancelled values have negative offsets and are passed over.
    for (std::size_t i = 0; i < s.string_count; ++i) {
        if (auto value = string_at(s.table, s.table_size, word(s.offsets + 2 * i)))
            s.names_table = std::max(s.names_table, static_cast<std::size_t>(value->data() - bytes_.data()) -
                                                        s.table + value->size() + 1);
    }
    return true;
}

int TerminfoEntry::number_at(const Section& s, std::size_t index) const {
    if (index >= s.number_count) return -1;
    std::size_t at = s.numbers + index * number_bytes_;
    // Both halves go through uint16_t, or a low half of 0x8000 and up would be sign-extended and
    // overwrite the high one.
    uint32_t low = static_cast<uint16_t>(word(at));
    uint32_t high = number_bytes_ == 4 ? static_cast<uint16_t>(word(at + 2)) : 0;
    int32_t value = number_bytes_ == 4 ? static_cast<int32_t>(low | high << 16) : word(at);
    // Absent and cancelled are stored as different negative numbers; callers see -1 for both.
    return value < 0 ? -1 : value;
}

// The view points into bytes_, so it must not outlive the entry.
std::optional<std::string_view> TerminfoEntry::string_at(std::size_t table, std::size_t table_size, int offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) >= table_size) return std::nullopt;  // absent, cancelled
    const char* start = bytes_.data() + table + offset;
    // The search stops at the table's end, so a string without a nul gives nullopt rather than
    // running into what follows.
    const void* nul = std::memchr(start, '\0', table_size - static_cast<std::size_t>(offset));
    if (!nul) return std::nullopt;
    return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(nul) - start));
}

void TerminfoEntry::sort_extended_names() const {
    // Set before the early return too, so that an entry without usable names is not tried again at
    // each lookup.
    extended_names_sorted_ = true;
    const Section& s = extended_;
    // Keeps the subtraction below from wrapping round.
    if (s.names_table > s.table_size) return;
    extended_names_.reserve(s.name_count);
    for (std::size_t i = 0; i < s.name_count; ++i) {
        // Name offsets count from names_table, not from the start of the table as the values' do.
        if (auto name = string_at(s.table + s.names_table, s.table_size - s.names_table, word(s.names + 2 * i)))
            extended_names_.emplace_back(*name, i);
    }
    std::sort(extended_names_.begin(), extended_names_.end());
}

std::optional<std::size_t> TerminfoEntry::extended_index(Kind kind, std::string_view name) const {
    if (!extended_names_sorted_) sort_extended_names();
    const Section& s = extended_;
    // Names are stored flags first, then numbers, then strings. With 2 flags, 1 number and 5
    // strings, the strings' names hold places 3 to 7, and a string name at place 4 is string 1 of
    // the section.
    std::size_t first = kind == Kind::kFlag ? 0 : kind == Kind::kNumber ? s.flag_count : s.flag_count + s.number_count;
    std::size_t count = kind == Kind::kFlag ? s.flag_count : kind == Kind::kNumber ? s.number_count : s.string_count;
    // The first of a name given twice, as a scan would find it.
    auto at = std::lower_bound(extended_names_.begin(), extended_names_.end(), std::make_pair(name, std::size_t{0}));
    // The same name may also stand under another kind; those places fall outside the range and are
    // skipped.
    for (; at != extended_names_.end() && at->first == name; ++at)
        if (at->second >= first && at->second < first + count) return at->second - first;
    return std::nullopt;
}

bool TerminfoEntry::flag(std::string_view name) const {
    int index = find(kStandardFlags, std::size(kStandardFlags), name);
    // A standard name is settled here, without a look at the extended section. The bound matters
    // because an entry may store fewer flags than the standard order has; any byte but 1 counts as
    // false.
    if (index >= 0)
        return static_cast<std::size_t>(index) < standard_.flag_count && bytes_[standard_.flags + index] == 1;
    auto extended = extended_index(Kind::kFlag, name);
    return extended && bytes_[extended_.flags + *extended] == 1;
}

int TerminfoEntry::number(std::string_view name) const {
    int index = find(kStandardNumbers, std::size(kStandardNumbers), name);
    if (index >= 0) return number_at(standard_, static_cast<std::size_t>(index));
    auto extended = extended_index(Kind::kNumber, name);
    return extended ? number_at(extended_, *extended) : -1;
}

std::optional<std::string_view> TerminfoEntry::string(std::string_view name) const {
    int index = standard_string_index(name);
    if (index >= 0) {
        // An entry may stop short of the full standard order: with 360 strings stored, smglr at
        // 368 is absent.
        if (static_cast<std::size_t>(index) >= standard_.string_count) return std::nullopt;
        std::size_t at = standard_.offsets + 2 * static_cast<std::size_t>(index);
        return string_at(standard_.table, standard_.table_size, word(at));
    }
    auto extended = extended_index(Kind::kString, name);
    if (!extended) return std::nullopt;
    return string_at(extended_.table, extended_.table_size, word(extended_.offsets + 2 * *extended));
}

namespace {

// The whole of a regular file of at most kMaxEntryBytes; nullopt otherwise.
std::optional<std::string> read_entry_file(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOCTTY keeps a terminal device from
    // becoming the controlling one; what is not a regular file is then turned away by fstat on the
    // same descriptor.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) <= kMaxEntryBytes) {
        std::string read(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (got < read.size()) {
            ssize_t n = ::read(fd, read.data() + got, read.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // End of file here means the file shrank after fstat; the short read is then dropped,
            // not parsed.
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == read.size()) bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

// Needs a term that is not empty, as safe_name ensures. A file that does not parse does not end
// the search: the next subdirectory is still tried.
std::optional<TerminfoEntry> read_from(const std::string& dir, std::string_view term) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Unsigned, so that a byte above 127 cannot give a negative index into kHex. For "xterm" the
    // subdirectories are "x" and "78".
    auto first = static_cast<unsigned char>(term[0]);
    const std::string subdirs[] = {std::string(1, term[0]), {kHex[first >> 4], kHex[first & 15]}};
    for (const std::string& subdir : subdirs) {
        if (auto bytes = read_entry_file(dir + "/" + subdir + "/" + std::string(term)))
            if (auto entry = TerminfoEntry::parse(std::move(*bytes))) return entry;
    }
    return std::nullopt;
}

// The name becomes the last part of a path, where a slash or ".." would lead elsewhere.
bool safe_name(std::string_view term) {
    return !term.empty() && term.size() <= 255 && term.find('/') == std::string_view::npos && term != "." &&
           term != "..";
}

}  // namespace

std::optional<TerminfoEntry> terminfo_read(const char* term) {
    if (!term || !safe_name(term)) return std::nullopt;
    std::string_view name = term;
    auto try_dir = [&](const std::string& dir) { return dir.empty() ? std::nullopt : read_from(dir, name); };
    const char* own = std::getenv("TERMINFO");
    if (own && *own)
        if (auto entry = try_dir(own)) return entry;
    const char* home = std::getenv("HOME");
    if (home && *home)
        if (auto entry = try_dir(std::string(home) + "/.terminfo")) return entry;
    if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
        std::string_view rest = dirs;
        // "a::b" tries a, then /usr/share/terminfo, then b. A variable that is set but empty is
        // one empty part, so it tries /usr/share/terminfo.
        for (;;) {
            std::size_t colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            if (auto entry = try_dir(dir.empty() ? "/usr/share/terminfo" : std::string(dir))) return entry;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"})
        if (auto entry = try_dir(dir)) return entry;
    return std::nullopt;
}
