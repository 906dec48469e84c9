// Every file batkit writes goes through here, under one rule:
//   - a regular file or a new name is written; a whole file is written to a
//     temporary name beside it and renamed over it, so a reader never sees
//     half of it and a failed write leaves the old file as it was (a file
//     batkit keeps for itself takes the new one's place by an exchange of
//     the two names, and the old one is removed: ext4 would first flush a
//     file renamed over another to disk, which costs a skeldon call 40 us
//     for a file no one needs after a crash);
//   - a symbolic link is never followed (nor replaced): it is refused;
//   - a FIFO or a character device is written in place, as `cat > OUT`
//     would (where the caller allows it), and never renamed over; a FIFO
//     that no program reads is refused at once instead of waiting for one;
//   - anything else (a directory, a block device, a socket) is refused;
//   - opening never blocks, and a write that blocks (a FIFO whose reader
//     stops reading) ends at the first SIGINT or SIGTERM.
// A refusal or a failure comes back as a sentence for the user ("is a
// symbolic link", "no program is reading the FIFO", strerror(errno)).
#pragma once

#include <string>
#include <sys/types.h>

enum class OutputPlace {
    kRegularOnly,  // files batkit keeps for itself: the screen file, the hand-off
    kInPlaceToo,   // outputs a user names: FIFOs and character devices too
};

struct OutputRule {
    OutputPlace place = OutputPlace::kInPlaceToo;
    bool owned_by_user = false;  // refuse an existing file another user owns
    mode_t new_mode = 0666;      // of a new file, before the umask
};

// An output being written: the descriptor, and the temporary name that
// output_file_commit renames to the final one (empty when written in place
// or appended to).
struct OutputFile {
    int fd = -1;
    std::string path;
    std::string temp;
    bool in_place = false;  // a FIFO or a device: no seeking, no renaming
    bool exchange = false;  // the temporary file's name is exchanged with the old file's
};

// Starts writing the whole of path. False with *problem on a refusal.
bool output_file_begin(const std::string& path, const OutputRule& rule, OutputFile* out, std::string* problem);

// Opens path to add to its end (created when new). `read_too` opens it for
// reading as well (a recording that continues reads its last event).
bool output_file_append(const std::string& path, const OutputRule& rule, bool read_too, OutputFile* out,
                        std::string* problem);

// Writes all of the bytes; false with *problem set.
bool output_file_put(OutputFile& out, const void* data, std::size_t length, std::string* problem);

// Ends the output: closes it and renames the temporary file over the final
// name. False with *problem when any of it failed; nothing is then left at
// the temporary name and the old file stays.
bool output_file_commit(OutputFile& out, std::string* problem);

// Drops an output begun with output_file_begin: nothing is left behind.
void output_file_abandon(OutputFile& out);

// begin + put + commit.
bool output_file_write(const std::string& path, const std::string& bytes, const OutputRule& rule,
                       std::string* problem);

// Writes all of the bytes to a descriptor (standard output, or a file the
// caller opened itself): false with *problem set. Such a write may block too.
bool output_fd_put(int fd, const void* data, std::size_t length, std::string* problem);

// True while a write that may block is under way: a quit signal then ends
// the run at once (see terminal/signals.cpp).
bool output_file_writing();
