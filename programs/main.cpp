// batkit-programs: the one executable the seven program names link to. It
// starts the program it was started as, the last part of argv[0]
// ("/usr/bin/velk" starts velk); started under another name it takes the
// program's name from its first argument ("batkit-programs velk /ask ...").
// A name that is no program's is refused with status 2, never taken for
// one of them.
// One executable holds the code the programs share once: the kit installs
// a fifth of what seven executables took, and a start costs what it did.
#include <cstdio>
#include <cstring>

#include "programs/entries.h"

namespace {

struct Program {
    const char* name;
    void (*start)(int argc, char** argv);
};

constexpr Program kPrograms[] = {
    {"velk", velk::start},         {"torquine", torquine::start}, {"skeldon", skeldon::start},
    {"murlo", murlo::start},       {"fenk", fenk::start},         {"garnovel", garnovel::start},
    {"pellivan", pellivan::start},
};

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const Program* program_named(const char* name) {
    for (const Program& program : kPrograms)
        if (std::strcmp(program.name, name) == 0) return &program;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 0 ? base_name(argv[0]) : "";
    if (const Program* program = program_named(name)) program->start(argc, argv);
    if (argc > 1) {
        if (const Program* program = program_named(argv[1])) program->start(argc - 1, argv + 1);
    }
    const char* usage =
        "Usage: batkit-programs NAME [ARGUMENTS]\n"
        "Starts the batkit program NAME: velk, torquine, skeldon, murlo, fenk, garnovel or pellivan.\n"
        "Each program's name is a link to this file and starts that program.\n";
    bool own_name = std::strcmp(name, "batkit-programs") == 0;
    if (own_name && argc == 2 && std::strcmp(argv[1], "--help") == 0) return std::fputs(usage, stdout) < 0 ? 125 : 0;
    if (own_name && argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("batkit-programs %s (batkit)\n", BATKIT_VERSION) < 0 ? 125 : 0;
    if (!own_name) std::fprintf(stderr, "batkit-programs: started as '%s', which is no program's name.\n", name);
    else if (argc > 1) std::fprintf(stderr, "batkit-programs: no program is named '%s'.\n", argv[1]);
    std::fputs(usage, stderr);
    return 2;
}
