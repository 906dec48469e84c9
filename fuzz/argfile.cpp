// Argument files come from the user's disk: any bytes, any length. The
// reader must keep every argument within 70 characters and 53 entries.
//
// Input: when it starts with "@", its first line is the wanted label and
// the rest is the file; otherwise the whole input is the file.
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
    std::FILE* file = fmemopen(input.empty() ? nullptr : input.data(), input.size() ? input.size() : 1, "rb");
    if (!file) return 0;
    ArgumentList list{};
    argfile_read(file, labelled ? label.c_str() : nullptr, &list);
    std::fclose(file);
    if (list.count < 1 || list.count > kArgfileMaxArguments + 1 || list.values[list.count] != nullptr) std::abort();
    for (int i = 1; i < list.count; ++i)
        if (!list.values[i] || std::strlen(list.values[i]) > kArgfileLineChars)
            std::abort();
    return 0;
}
