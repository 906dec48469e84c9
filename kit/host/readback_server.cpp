/*
 * Answers screen requests over a Unix socket without letting a slow client hold up the host.
 * Listening and client sockets are non-blocking, and each client's bytes gather in its request
 * until readback_host_request_parse finds it complete. A client is dropped after its one question,
 * so the vector of clients shrinks during serving. readback_server_open must succeed before
 * clients are accepted, and readback_server_close undoes what it created.
 */
#include "readback_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/fd_write.h"

namespace {

// Clients that never finish their question are not kept for ever.
constexpr std::size_t kMostClients = 32;

// A directory only the user can use: made here, or one of theirs already.
bool private_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st{};
    // lstat does not follow a symbolic link, so a link in the directory's place is refused. Mode
    // 0755 fails too, as 0755 & 077 is 055, while 0700 gives 0.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// Only a directory from mkdtemp is stored in *made. The one under XDG_RUNTIME_DIR may serve other
// hosts too, so closing leaves it in place.
std::string socket_directory(std::string* made) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && private_directory(std::string(runtime) + "/batkit"))
        return std::string(runtime) + "/batkit";
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/batkit-host-XXXXXX";
    if (!::mkdtemp(pattern.data())) return "";
    *made = pattern;
    return pattern;
}

void client_drop(ReadbackServer* server, std::size_t index) {
    ::close(server->clients[index].fd);
    // Later clients move down by one index, and references into the vector are no longer valid.
    server->clients.erase(server->clients.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

bool readback_server_open(ReadbackServer* server, std::string* error) {
    std::string directory = socket_directory(&server->directory);
    if (directory.empty()) {
        *error = std::string("no private directory for the host's socket: ") + std::strerror(errno);
        return false;
    }
    server->path = directory + "/host-" + std::to_string(::getpid()) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well: with the 108 bytes of Linux, a path of 107 characters
    // passes and one of 108 does not.
    if (server->path.size() >= sizeof address.sun_path) {
        *error = "the socket path is too long: " + server->path;
        return false;
    }
    std::strcpy(address.sun_path, server->path.c_str());
    ::unlink(server->path.c_str());  // one left by an earlier host of this process id
    server->listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server->listen_fd < 0 ||
        ::bind(server->listen_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server->listen_fd, 8) != 0) {
        *error = "cannot make the socket " + server->path + ": " + std::strerror(errno);
        readback_server_close(server);
        return false;
    }
    return true;
}

void readback_server_accept(ReadbackServer* server) {
    // Takes every connection that is waiting, until accept4 fails. With 32 clients held, the
    // oldest makes room for the new one.
    for (;;) {
        int fd = ::accept4(server->listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        if (server->clients.size() >= kMostClients) client_drop(server, 0);
        server->clients.push_back({fd, ""});
    }
}

void readback_server_serve(ReadbackServer* server, std::size_t index,
                           const std::function<HostScreen()>& screen_now) {
    // This reference must stay valid across screen_now(), so the callback may not add or drop
    // clients.
    ReadbackClient& client = server->clients[index];
    char buffer[128];
    ssize_t n = ::read(client.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // End of file or a real error: the client went away before its question was complete.
    if (n <= 0) {
        client_drop(server, index);
        return;
    }
    client.request.append(buffer, static_cast<std::size_t>(n));
    HostRequest request = readback_host_request_parse(client.request);
    if (request == HostRequest::kIncomplete) return;
    if (request == HostRequest::kScreen) {
        std::string answer = readback_host_answer_encode(screen_now());
        int flags = ::fcntl(client.fd, F_GETFL);
        ::fcntl(client.fd, F_SETFL, flags & ~O_NONBLOCK);  // 4 KB: the socket's buffer holds it
        fd_write_all(client.fd, answer.data(), answer.size());
    }
    // A request that is complete but not for the screen ends here too, with no answer.
    client_drop(server, index);
}

void readback_server_close(ReadbackServer* server) {
    for (ReadbackClient& client : server->clients) ::close(client.fd);
    server->clients.clear();
    if (server->listen_fd >= 0) {
        ::close(server->listen_fd);
        ::unlink(server->path.c_str());
    }
    server->listen_fd = -1;
    // The socket is unlinked first, since rmdir removes only an empty directory. Clearing the
    // fields makes a second close harmless.
    if (!server->directory.empty()) ::rmdir(server->directory.c_str());
    server->directory.clear();
}
