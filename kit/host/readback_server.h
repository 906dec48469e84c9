// The host's read-back interface (platform/terminal/readback_host.h): a Unix
// stream socket in a private directory, named in BATKIT_HOST for the
// programs inside. Each connection asks one question; the host first reads
// everything waiting on its terminal (the drain callback), then answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/readback_host.h"

struct ReadbackClient {
    int fd = -1;
    std::string request;
};

struct ReadbackServer {
    int listen_fd = -1;
    std::string path, directory;
    std::vector<ReadbackClient> clients;
};

// Creates the socket: $XDG_RUNTIME_DIR/batkit/host-PID.sock, else under a
// private 0700 directory in the temporary directory. False with *error.
bool readback_server_open(ReadbackServer* server, std::string* error);

// A client is connecting: accept it (without waiting).
void readback_server_accept(ReadbackServer* server);

// A client's bytes are there: read them; a whole request is answered with
// the screen that screen_now() gives (after it drained the terminal).
void readback_server_serve(ReadbackServer* server, std::size_t index,
                           const std::function<HostScreen()>& screen_now);

// Removes the socket and its directory where the host made it.
void readback_server_close(ReadbackServer* server);
