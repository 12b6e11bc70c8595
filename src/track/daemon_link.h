// A link to one of Hamlib's daemons (rotctld, rigctld) over TCP: a command
// a time, each write and read with a time-out, a dead peer tried again.
#pragma once

#include <string>

// The monotonic clock in seconds: the links' time-outs and retries run on
// it, whatever the wall clock does.
double monotonic_now();

class DaemonLink {
public:
    DaemonLink(std::string what, std::string host, int port) : what_(std::move(what)), host_(std::move(host)), port_(port) {}
    DaemonLink(const DaemonLink&) = delete;
    DaemonLink& operator=(const DaemonLink&) = delete;
    ~DaemonLink() { close_link(); }

    bool wanted() const { return !host_.empty(); }

    // The command to send next; one not yet sent is replaced, so that no
    // queue grows behind a slow daemon.
    void offer(const std::string& command) { pending_ = command; }
    bool has_pending() const { return !pending_.empty(); }

    // Move the link on at now (seconds of the monotonic clock): connect
    // when due, send what is pending, read the reply; *log gets the lines
    // to log (lost, found, a reply that is no success).
    void step(double now, std::string* log);

    // The descriptor to wait on and whether for writing, or -1.
    int fd() const { return fd_; }
    bool wants_write() const { return state_ == State::connecting; }
    // When the link next has something to do by the clock.
    double next_deadline() const;

    // Send a command and wait for its reply, at most seconds (for the stop
    // and the park at the end); true on RPRT 0.
    bool send_and_wait(const std::string& command, double seconds);

    std::string name() const { return what_ + " at " + host_ + ":" + std::to_string(port_); }

private:
    enum class State { down, connecting, idle, waiting };
    void close_link();
    void lose(double now, const std::string& why, std::string* log);
    void start_connect(double now, std::string* log);

    std::string what_;
    std::string host_;
    int port_;
    int fd_ = -1;
    State state_ = State::down;
    double retry_at_ = 0.0;
    double deadline_ = 0.0;
    bool lost_said_ = false; // the loss is said once until it is found again
    bool ever_found_ = false;
    std::string pending_;
    std::string sent_;
    std::string in_;
};
