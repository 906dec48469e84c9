// The argument-file loader: finds a labelled list in a text file and turns
// it into an argument vector for the program's own command-line parser.
//
// The file is taken one character at a time from a small buffer, so
// neither long lines nor binary contents can grow anything, and reading
// ends where the list does: a line keeps at most kRawLineBytes raw
// bytes (enough for 70 characters of UTF-8), a label line at most what could
// still match the wanted label.
#include "argfile.h"

#include <cstdio>
#include <string>

#include "cursor.h"
#include "screen.h"
#include "text.h"

namespace {

constexpr int kCtrlZ = 26;
// Room for kArgfileLineChars characters of up to four UTF-8 bytes each.
constexpr std::size_t kRawLineBytes = 4 * kArgfileLineChars;

char g_lines[kArgfileMaxArguments + 1][kArgfileLineChars + 2];
char g_program_entry[1];
ArgumentList g_list{1, {g_program_entry}};

constexpr std::size_t kReadBytes = 4096;

// Characters of the file as a DOS text-mode read gives them: Ctrl+Z ends it.
struct Reader {
    const ArgfileSource& source;
    char buffer[kReadBytes];
    std::size_t at = 0, filled = 0;
    bool ended = false;
    bool error = false;

    explicit Reader(const ArgfileSource& from) : source(from) {}

    int next() {
        if (ended) return EOF;
        if (at == filled && !refill()) return EOF;
        int ch = static_cast<unsigned char>(buffer[at++]);
        if (ch == kCtrlZ) ended = true;
        return ended ? EOF : ch;
    }
    bool refill() {
        long got = source.read(source.context, buffer, sizeof buffer);
        if (got <= 0) {
            error = got < 0;
            ended = true;
            return false;
        }
        at = 0;
        filled = static_cast<std::size_t>(got);
        return true;
    }
    bool failed() const { return error; }
};

// Drops an incomplete UTF-8 sequence that the byte limit cut off the end.
void trim_cut_sequence(std::string& raw) {
    std::size_t i = raw.size();
    std::size_t continuation = 0;
    while (i > 0 && (static_cast<uint8_t>(raw[i - 1]) & 0xC0) == 0x80 && continuation < 3) --i, ++continuation;
    if (i == 0) return;
    uint8_t lead = static_cast<uint8_t>(raw[i - 1]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > 1 && continuation + 1 < length) raw.resize(i - 1);
}

// The text of a line in code page 437, cut to the characters kept.
std::string line_text(std::string raw) {
    if (raw.size() >= kRawLineBytes) trim_cut_sequence(raw);
    std::string text = machine_text_from_host(raw);
    if (text.size() > static_cast<std::size_t>(kArgfileLineChars)) text.resize(kArgfileLineChars);
    return text;
}

// Reads label lines until one equals label. A label line ends at its first
// line feed; one that the end of the file cuts off cannot match.
bool find_label(Reader& in, const char* label) {
    std::size_t label_length = std::string(label).size();
    std::size_t keep = 4 * label_length + 4;  // longer raw text converts to more characters than the label has
    for (;;) {
        int ch = in.next();
        if (ch == EOF) return false;
        if (ch != '@') continue;
        std::string raw = "@";
        bool too_long = false;
        while ((ch = in.next()) != EOF && ch != '\n') {
            if (ch == '\r') continue;
            if (raw.size() < keep) raw += static_cast<char>(ch);
            else too_long = true;
        }
        if (ch == EOF) return false;
        std::string text = machine_text_from_host(raw);
        // Compared whole: a zero byte inside the line must not end the text early.
        if (!too_long && text.size() == label_length && text_same_ignoring_case(text.c_str(), label)) return true;
    }
}

void list_clear() {
    g_list.count = 1;
    for (char*& value : g_list.values) value = nullptr;
    g_list.values[0] = g_program_entry;
}

void list_add(const std::string& text) {
    char* buffer = g_lines[g_list.count];
    text.copy(buffer, kArgfileLineChars);
    buffer[text.size() < kArgfileLineChars ? text.size() : kArgfileLineChars] = '\0';
    g_list.values[g_list.count++] = buffer;
}

int stored(const ArgumentList& list) { return list.count - 1; }

// Reads the list from the current place up to the next "@" or the end.
ArgfileStatus read_list(Reader& in) {
    std::string raw;
    for (;;) {
        int ch = in.next();
        if (ch == EOF) return in.failed() ? ArgfileStatus::kReadError : ArgfileStatus::kLoaded;
        if (ch == '\t' || ch == '\r') continue;
        if (ch == '\n') {
            if (!raw.empty()) list_add(line_text(raw));
            raw.clear();
            // The list is complete: whatever follows is dropped unread.
            if (stored(g_list) == kArgfileMaxArguments) return ArgfileStatus::kLoaded;
        } else if (ch == '@') {
            if (stored(g_list) > 0) return ArgfileStatus::kLoaded;
            // A label line before the first argument is passed over; what
            // came before its "@" stays and the next line continues it.
            while ((ch = in.next()) != '\n')
                if (ch == EOF) return in.failed() ? ArgfileStatus::kReadError : ArgfileStatus::kEndInLabelSkip;
        } else if (raw.size() < kRawLineBytes) {
            raw += static_cast<char>(ch);
        }
    }
}

[[noreturn]] void fail(uint8_t start_attr, const char* format, const char* text, const char* second_line) {
    screen_fill(start_attr, ' ');
    cursor_move(0, 0);
    console_printf(format, text);
    if (second_line) console_printf("%s", second_line);
    cursor_show();
    machine_exit(0);
}

long handle_read(void* context, char* buffer, std::size_t bytes) {
    return dos_file_read(*static_cast<int*>(context), buffer, bytes);
}

}  // namespace

ArgfileStatus argfile_read(const ArgfileSource& source, const char* label, ArgumentList* list) {
    list_clear();
    Reader in{source};
    ArgfileStatus status = ArgfileStatus::kLoaded;
    if (label && !find_label(in, label)) status = in.failed() ? ArgfileStatus::kReadError : ArgfileStatus::kLabelNotFound;
    if (status == ArgfileStatus::kLoaded) status = read_list(in);
    *list = g_list;
    return status;
}

const ArgumentList& load_argument_file(const char* argument, const ArgfileMessages& texts, uint8_t start_attr) {
    std::string text = argument;
    std::size_t at = text.find('@');
    std::string name = text.substr(0, at);
    const char* label = at == std::string::npos ? nullptr : argument + at;
    if (label) {
        // "menu.txt @MAIN": the blanks before the label belong to no name.
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    }
    int handle = dos_file_open(name.c_str());
    if (handle < 0) fail(start_attr, texts.cant_open, argument, texts.check_name);
    ArgumentList loaded;
    ArgfileStatus status = argfile_read(ArgfileSource{handle_read, &handle}, label, &loaded);
    dos_file_close(handle);
    switch (status) {
        case ArgfileStatus::kLoaded: return g_list;
        case ArgfileStatus::kReadError: fail(start_attr, texts.cant_open, argument, texts.check_name);
        case ArgfileStatus::kLabelNotFound: fail(start_attr, texts.no_label, label, nullptr);
        case ArgfileStatus::kEndInLabelSkip: machine_exit(1);
    }
    machine_exit(1);
}
