// Argument files come from the user's disk: any bytes, any length. The
// reader must keep every argument within 70 characters and 53 entries.
//
// Input: when it starts with "@", its first line is the wanted label and
// the rest is the file; otherwise the whole input is the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/argfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string label;
    bool labelled = !input.empty() && input[0] == '@';
    if (labelled) {
        std::size_t end = input.find('\n');
        label = input.substr(0, end);
        input = end == std::string::npos ? "" : input.substr(end + 1);
    }
    // Hands the contents out in pieces of 7 bytes, so reads end mid-line.
    struct Memory {
        const std::string& text;
        std::size_t at = 0;
        static long read(void* context, char* buffer, std::size_t bytes) {
            auto* m = static_cast<Memory*>(context);
            std::size_t n = std::min({bytes, m->text.size() - m->at, std::size_t{7}});
            m->text.copy(buffer, n, m->at);
            m->at += n;
            return static_cast<long>(n);
        }
    } memory{input};
    ArgumentList list{};
    argfile_read(ArgfileSource{Memory::read, &memory}, labelled ? label.c_str() : nullptr, &list);
    if (list.count < 1 || list.count > kArgfileMaxArguments + 1 || list.values[list.count] != nullptr) std::abort();
    for (int i = 1; i < list.count; ++i)
        if (!list.values[i] || std::strlen(list.values[i]) > kArgfileLineChars)
            std::abort();
    return 0;
}
