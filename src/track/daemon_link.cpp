#include "track/daemon_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr double k_connect_seconds = 3.0; // a connection not made by then is tried again later
constexpr double k_reply_seconds = 2.0;   // a reply not come by then: the daemon is lost
constexpr double k_retry_seconds = 5.0;   // a lost daemon is tried again this often
constexpr std::size_t k_longest_reply = 4096;

} // namespace

double monotonic_now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void DaemonLink::close_link()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    state_ = State::down;
    in_.clear();
}

void DaemonLink::lose(double now, const std::string& why, std::string* log)
{
    close_link();
    retry_at_ = now + k_retry_seconds;
    if (!lost_said_) {
        *log += name() + (ever_found_ ? " is lost: " : " cannot be reached: ") + why + "; trying again every " +
                std::to_string(static_cast<int>(k_retry_seconds)) + " s\n";
        lost_said_ = true;
    }
}

void DaemonLink::start_connect(double now, std::string* log)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(port_);
    if (getaddrinfo(host_.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        lose(now, "the host is not found", log);
        return;
    }
    fd_ = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd_ < 0) {
        freeaddrinfo(found);
        lose(now, std::strerror(errno), log);
        return;
    }
    const int r = connect(fd_, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (r != 0 && errno != EINPROGRESS) {
        lose(now, std::strerror(errno), log);
        return;
    }
    state_ = State::connecting;
    deadline_ = now + k_connect_seconds;
}

double DaemonLink::next_deadline() const
{
    switch (state_) {
    case State::down: return retry_at_;
    case State::connecting:
    case State::waiting: return deadline_;
    case State::idle: return has_pending() ? 0.0 : 1e300;
    }
    return 1e300;
}

void DaemonLink::step(double now, std::string* log)
{
    if (!wanted()) {
        return;
    }
    if (state_ == State::down && now >= retry_at_) {
        start_connect(now, log);
    }
    if (state_ == State::connecting) {
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, 0) > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0) {
                lose(now, std::strerror(error), log);
                return;
            }
            state_ = State::idle;
            if (lost_said_) {
                *log += name() + " is found again\n";
            }
            lost_said_ = false;
            ever_found_ = true;
        } else if (now >= deadline_) {
            lose(now, "no connection within " + std::to_string(static_cast<int>(k_connect_seconds)) + " s", log);
            return;
        }
    }
    if (state_ == State::idle) {
        // A daemon that goes away while nothing is asked of it is seen at
        // once: its end of the connection reads as closed.
        char buffer[256];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            lose(now, n == 0 ? "it closed the connection" : std::strerror(errno), log);
            return;
        }
    }
    if (state_ == State::idle && has_pending()) {
        const std::string line = pending_ + "\n";
        const ssize_t n = send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n != static_cast<ssize_t>(line.size())) {
            lose(now, n < 0 ? std::strerror(errno) : "a command could not be written whole", log);
            return;
        }
        sent_ = pending_;
        pending_.clear();
        state_ = State::waiting;
        deadline_ = now + k_reply_seconds;
    }
    if (state_ == State::waiting) {
        char buffer[512];
        for (;;) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                in_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                lose(now, "it closed the connection", log);
                return;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                lose(now, std::strerror(errno), log);
                return;
            }
            break;
        }
        for (std::size_t end; (end = in_.find('\n')) != std::string::npos;) {
            const std::string reply = in_.substr(0, end);
            in_.erase(0, end + 1);
            if (reply.rfind("RPRT ", 0) == 0) {
                if (reply != "RPRT 0") {
                    *log += name() + " replied " + reply + " to \"" + sent_ + "\"\n";
                }
                state_ = State::idle;
                in_.clear();
                return;
            }
            *log += name() + " replied \"" + reply.substr(0, 80) + "\" to \"" + sent_ + "\", which does not parse\n";
        }
        if (in_.size() > k_longest_reply) {
            lose(now, "its reply has no end", log);
        } else if (now >= deadline_) {
            lose(now, "no reply to \"" + sent_ + "\" within " + std::to_string(static_cast<int>(k_reply_seconds)) +
                          " s",
                 log);
        }
    }
}

bool DaemonLink::send_and_wait(const std::string& command, double seconds)
{
    if (!wanted()) {
        return false;
    }
    std::string log;
    offer(command);
    const double until = monotonic_now() + seconds;
    while (monotonic_now() < until) {
        step(monotonic_now(), &log);
        if (state_ == State::idle && !has_pending()) {
            return true;
        }
        if (state_ == State::down) {
            return false;
        }
        pollfd p{fd_, static_cast<short>(state_ == State::connecting ? POLLOUT : POLLIN), 0};
        poll(&p, 1, 50);
    }
    return false;
}
