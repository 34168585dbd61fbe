// LoopbackPeer.cpp -- POSIX sockets on the loopback interface.
#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Gives tests TCP helpers for picking a port, locking it across processes and exchanging raw
// bytes. A peer becomes a connection through Connect or a listener through Listen, whose Accept
// hands out further peers. Each peer owns one descriptor, with -1 meaning closed, and a move
// passes that ownership on. Accepting and reading go through WaitReadable first, so a silent other
// side costs a bounded wait.
sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// poll also reports hang-ups and errors as ready, so true can mean that the next recv returns 0 or
// fails. A timeout and a failed poll both give false.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

}  // namespace

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackAddress(0);
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        // Binding port 0 lets the system choose, and getsockname reads the choice back. The port
        // is released on return, so another process can still take it before the caller binds it.
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

int PreferredOrFreePort(int preferred) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(preferred));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Connections that ended lately (TIME_WAIT) do not keep a listener off the port.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free ? preferred : FreeLoopbackPort();
}

PortLock::PortLock(int port) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    const std::string path = (error ? std::filesystem::path("/tmp") : folder).string() + "/quellmoth-test-port-" +
                             std::to_string(port) + ".lock";
    // The file is left in place, so every process locks the same one. O_CLOEXEC keeps programs
    // started by the test from inheriting the descriptor, which would hold the lock past the
    // destructor.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
}

PortLock::~PortLock() {
    if (fd_ >= 0) close(fd_);
}

LoopbackPeer::~LoopbackPeer() { Close(); }

LoopbackPeer::LoopbackPeer(LoopbackPeer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LoopbackPeer& LoopbackPeer::operator=(LoopbackPeer&& other) noexcept {
    // On self-assignment, Close would drop the very descriptor about to be kept.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool LoopbackPeer::Connect(int port) {
    Close();
    signal(SIGPIPE, SIG_IGN);
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackAddress(port);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
}

bool LoopbackPeer::Listen(int port) {
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = LoopbackAddress(port);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) {
        Close();
        return false;
    }
    return true;
}

LoopbackPeer LoopbackPeer::Accept(int timeoutMs) {
    if (fd_ < 0 || !WaitReadable(fd_, timeoutMs)) return LoopbackPeer();
    return LoopbackPeer(accept(fd_, nullptr, nullptr));
}

bool LoopbackPeer::Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // send may take only part of the data: if it takes 6 of 10 bytes, the next round sends 4
        // from offset 6.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

std::string LoopbackPeer::Receive(size_t n, int timeoutMs) {
    std::string out;
    char buffer[65536];
    // The timeout starts anew for each wait, so it limits silence, not the total. With 100 ms and
    // one byte every 80 ms, three bytes still arrive after about 240 ms.
    while (fd_ >= 0 && out.size() < n && WaitReadable(fd_, timeoutMs)) {
        const size_t want = std::min(sizeof buffer, n - out.size());
        const ssize_t got = recv(fd_, buffer, want, 0);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

bool LoopbackPeer::SeesClose(int timeoutMs) {
    char byte;
    if (fd_ < 0 || !WaitReadable(fd_, timeoutMs)) return false;
    // MSG_PEEK leaves a waiting byte for Receive. Unread data hides a close, so drain it first.
    return recv(fd_, &byte, 1, MSG_PEEK) <= 0;
}

void LoopbackPeer::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}
