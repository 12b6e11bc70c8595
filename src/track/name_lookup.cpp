/*
 * Runs getaddrinfo in a detached thread and passes its answer to a caller that polls. start gives
 * the thread a share of a state whose mutex guards answer and done; the thread fills both, then
 * writes a byte to the pipe behind fd, and take moves the answer out. Thread and object each hold
 * the state by shared_ptr, so the object can go while a lookup still runs.
 */
#include "track/name_lookup.h"

#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>

// What the loop and the lookup's thread share; whichever lets go last
// closes the pipe.
struct NameLookup::Shared {
    std::mutex mutex;
    bool done = false;
    LookupAnswer answer;
    int read_end = -1;
    int write_end = -1;
    ~Shared()
    {
        ::close(read_end);
        ::close(write_end);
    }
};

namespace {

LookupAnswer addresses_of(const std::string& host, int port, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With one socket type asked for, getaddrinfo gives an address once, not once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    LookupAnswer answer;
    const std::string service = std::to_string(port);
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (status != 0) {
        // EAI_SYSTEM leaves the reason in errno; gai_strerror has the text for the other codes.
        answer.problem = status == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(status);
        return answer;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_addrlen <= sizeof(sockaddr_storage)) {
            DaemonAddressFound d;
            std::memcpy(&d.address, a->ai_addr, a->ai_addrlen);
            d.size = a->ai_addrlen;
            d.family = a->ai_family;
            answer.addresses.push_back(d);
        }
    }
    freeaddrinfo(found);
    if (answer.addresses.empty()) {
        answer.problem = "the name has no address";
    }
    return answer;
}

} // namespace

bool numeric_address(const std::string& host, int port, LookupAnswer* answer)
{
    *answer = addresses_of(host, port, AI_NUMERICHOST | AI_NUMERICSERV);
    return !answer->addresses.empty();
}

NameLookup::~NameLookup()
{
    abandon();
}

bool NameLookup::start(const std::string& host, int port)
{
    if (shared_) {
        std::lock_guard<std::mutex> hold(shared_->mutex);
        if (!shared_->done) {
            return false;
        }
    }
    auto shared = std::make_shared<Shared>();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    shared->read_end = ends[0];
    shared->write_end = ends[1];
    // When no thread can be made, the local share closes both pipe ends on return, and shared_ is
    // still what it was before the call.
    try {
        std::thread([shared, host, port] {
            LookupAnswer answer = addresses_of(host, port, AI_NUMERICSERV);
            // done is set before the byte is written, so a caller woken by the pipe finds the
            // answer ready. The thread's own share keeps the read end open, so the write cannot
            // raise SIGPIPE.
            std::lock_guard<std::mutex> hold(shared->mutex);
            shared->answer = std::move(answer);
            shared->done = true;
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(shared->write_end, &byte, 1);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    shared_ = std::move(shared);
    return true;
}

int NameLookup::fd() const
{
    return shared_ ? shared_->read_end : -1;
}

bool NameLookup::take(LookupAnswer* answer)
{
    if (!shared_) {
        return false;
    }
    std::lock_guard<std::mutex> hold(shared_->mutex);
    if (!shared_->done) {
        return false;
    }
    *answer = std::move(shared_->answer);
    // done stays set, so start accepts the next lookup.
    shared_->answer = {};
    return true;
}

void NameLookup::abandon()
{
    // The thread keeps its share and returns into it; a lookup still
    // running is remembered, so that start waits for it.
    if (shared_) {
        std::lock_guard<std::mutex> hold(shared_->mutex);
        if (shared_->done) {
            shared_.reset();
            return;
        }
    }
}
