// A daemon's host name looked up away from the loop: getaddrinfo in a
// thread of its own, its answer handed over through a pipe the loop polls,
// so that a resolver that does not answer holds nothing else up.
#pragma once

#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

// One address a name gives.
struct DaemonAddressFound {
    sockaddr_storage address{};
    socklen_t size = 0;
    int family = 0;
};

// The addresses of host, in the resolver's order (IPv6 and IPv4), or why
// there are none.
struct LookupAnswer {
    std::vector<DaemonAddressFound> addresses;
    std::string problem;
};

// A numeric address (IPv4 or IPv6) read without asking any resolver;
// false when host is a name.
bool numeric_address(const std::string& host, int port, LookupAnswer* answer);

class NameLookup {
public:
    NameLookup() = default;
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;
    ~NameLookup();

    // Start a lookup of host; false when the one before has not yet
    // returned (its thread is never left to pile up behind a resolver that
    // hangs).
    bool start(const std::string& host, int port);
    // The descriptor that becomes readable when the answer has come, or -1.
    int fd() const;
    // The answer, once it has come (the lookup is then over).
    bool take(LookupAnswer* answer);
    // Stop waiting for the answer; the thread returns on its own.
    void abandon();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
