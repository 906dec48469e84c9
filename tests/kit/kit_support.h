// Test support for batkit: PNG decoding (libpng), runs of build/bin/batkit
// and of the programs with files kept, and small file helpers.
#pragma once

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Turns PNG bytes into plain RGB pixels and runs built programs as child processes, so that tests
// can compare pictures, output and statuses. png_decode fills this struct, and at answers one
// pixel as 0xRRGGBB for an x and y inside the picture. tool_run keeps a child's output in files of
// a temp_dir directory, reads them back with file_read once the child has ended, and removes them.
struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// False when libpng cannot read the bytes as a PNG.
inline bool png_decode(const std::string& bytes, DecodedPng* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Must be set between the two read calls: it asks for three bytes a pixel, and PNG_IMAGE_SIZE
    // below depends on it.
    image.format = PNG_FORMAT_RGB;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means rows without padding, which the index in at relies on.
    bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok;
}

inline std::string file_read(const std::string& path) {
    // A file that can't be opened reads as "", the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void file_write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool file_exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A fresh private directory for one test's files.
inline std::string temp_dir() {
    std::string dir = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                      "/batkit-kit-XXXXXX";
    // mkdtemp replaces the X's inside dir itself. The caller removes the directory.
    return ::mkdtemp(dir.data()) ? dir : "";
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs build/bin/<program> with args and extra NAME=value variables;
// standard input from stdin_path ("" for /dev/null).
inline ToolRun tool_run(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {}, const std::string& stdin_path = "") {
    std::string dir = temp_dir();
    // Files rather than pipes: a full pipe would block the child while the parent waits for it.
    std::string out_path = dir + "/out", err_path = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        // putenv keeps the pointer it is given, hence the copy. Just the child's environment
        // changes.
        for (const std::string& assignment : env) putenv(strdup(assignment.c_str()));
        if (!freopen(stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), "r", stdin) ||
            !freopen(out_path.c_str(), "w", stdout) || !freopen(err_path.c_str(), "w", stderr))
            _exit(126);
        std::string path = std::string(BATKIT_BIN_DIR) + "/" + program;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached if execv fails; _exit skips the test program's own exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    // A signal reads as in a shell: 11 gives 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = file_read(out_path);
    run.err = file_read(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    ::rmdir(dir.c_str());
    return run;
}
