/*
 * Runs one TCP connection to a daemon as a state machine that step() moves on without blocking, by
 * the monotonic time its caller passes in. A command waits in the slot of its kind until the link
 * is idle, is written by send_next(), and holds the link in the waiting state until read_replies()
 * has its whole reply. A connection that fails ends in lose(), which closes it and sets the time
 * of the next try while the unsent commands stay in their slots. Between steps a caller waits on
 * fd() until next_deadline(); send_and_wait() does its own waiting instead.
 */
#include "track/daemon_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/constants.h"
#include "common/input_text.h"

namespace {

// The fraction is cut off, not rounded: 2.5 gives "2 s".
std::string seconds_text(double seconds)
{
    return std::to_string(static_cast<int>(seconds)) + " s";
}

std::string address_text(const DaemonAddressFound& a)
{
    char text[INET6_ADDRSTRLEN] = "?";
    if (a.family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a.address)->sin6_addr, text, sizeof text);
    } else if (a.family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a.address)->sin_addr, text, sizeof text);
    }
    return text;
}

// A line of a daemon's reply as the log may show it: masked and short.
std::string reply_shown(const std::string& line)
{
    return masked_text(line.substr(0, 80));
}

} // namespace

double monotonic_now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string DaemonLink::name() const
{
    // A colon in the host marks an IPv6 address, which needs brackets to keep it apart from the
    // port: "::1" with port 4533 gives "[::1]:4533".
    const bool v6 = host_.find(':') != std::string::npos;
    return what_ + " at " + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

void DaemonLink::offer(CommandKind kind, const std::string& command, double due)
{
    Pending& slot = pending_[static_cast<std::size_t>(kind)];
    // A command already written has left its slot, so only one that was never sent counts as
    // replaced.
    replaced_ += slot.any ? 1 : 0;
    slot = {true, command, due};
}

bool DaemonLink::has_pending() const
{
    for (const Pending& p : pending_) {
        if (p.any) {
            return true;
        }
    }
    return false;
}

void DaemonLink::drop_pending()
{
    pending_ = {};
    // Without this, found() would put the old settings back into the empty slots at the next
    // connection.
    last_sent_ = {};
}

int DaemonLink::take_replaced()
{
    const int n = replaced_;
    replaced_ = 0;
    return n;
}

// Half a line or half a reply from the old connection must not be joined to the next one's, so
// both buffers are emptied with the socket. The pending and last sent commands are left alone.
void DaemonLink::close_link()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    state_ = State::down;
    in_.clear();
    lines_.clear();
}

void DaemonLink::note(const std::string& text, std::vector<LinkEvent>* events) const
{
    LinkEvent e;
    e.what = LinkEvent::What::note;
    e.text = name() + " " + text;
    events->push_back(e);
}

void DaemonLink::lose(double mono, const std::string& why, std::vector<LinkEvent>* events)
{
    // Tested before close_link(), which sets the state to down and would hide that a lookup is
    // still running.
    if (state_ == State::resolving) {
        lookup_.abandon();
    }
    close_link();
    retry_at_ = mono + k_retry_seconds;
    // Kept even when the note below is held back, because send_and_wait() builds its answer from
    // it.
    last_loss_ = why;
    if (!lost_said_) {
        note((ever_found_ ? "is lost: " : "cannot be reached: ") + why + "; trying again every " +
                 seconds_text(k_retry_seconds),
             events);
        lost_said_ = true;
    }
}

void DaemonLink::start_lookup(double mono, std::vector<LinkEvent>* events)
{
    LookupAnswer answer;
    // A host given as a numeric address needs no lookup and goes straight to connecting.
    if (numeric_address(host_, port_, &answer)) {
        addresses_ = answer.addresses;
        address_ = 0;
        last_problem_.clear();
        connect_next(mono, events);
        return;
    }
    if (!lookup_.start(host_, port_)) {
        // The lookup before has not returned yet: wait for it.
        retry_at_ = mono + k_retry_seconds;
        return;
    }
    state_ = State::resolving;
    deadline_ = mono + k_lookup_seconds;
}

// Connect to the next address the name gave; each that refuses or does not
// answer in time gives way to the next, IPv6 and IPv4 alike.
void DaemonLink::connect_next(double mono, std::vector<LinkEvent>* events)
{
    while (address_ < addresses_.size()) {
        // address_ already points past the address being tried, which is why take_connection()
        // names it with address_ - 1.
        const DaemonAddressFound& a = addresses_[address_++];
        fd_ = socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            last_problem_ = std::strerror(errno);
            continue;
        }
        // On a non-blocking socket EINPROGRESS is the usual result. An immediate success takes the
        // same way, and take_connection() finds it writable without error.
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&a.address), a.size) == 0 || errno == EINPROGRESS) {
            state_ = State::connecting;
            deadline_ = mono + k_connect_seconds;
            return;
        }
        // errno is read before the close below, which may change it.
        last_problem_ = std::string(std::strerror(errno)) + " (" + address_text(a) + ")";
        ::close(fd_);
        fd_ = -1;
    }
    // Only the last address's problem is told; those of the addresses before it have been
    // overwritten.
    lose(mono, last_problem_.empty() ? "no address to connect to" : last_problem_, events);
}

void DaemonLink::found(std::vector<LinkEvent>* events)
{
    state_ = State::idle;
    // A daemon started anew knows nothing of what it was told: the latest
    // setting of each kind goes again, unless a newer one waits.
    for (const CommandKind kind : {CommandKind::split, CommandKind::position, CommandKind::downlink, CommandKind::uplink}) {
        const std::size_t k = static_cast<std::size_t>(kind);
        if (!pending_[k].any && last_sent_[k].any) {
            pending_[k] = last_sent_[k];
        }
    }
    // With a command to send it is found when it answers as a daemon
    // should, so that one that fails again (silent, faulty) is said once.
    if (!has_pending()) {
        answered_well(events);
    }
}

// Any complete reply counts, even "RPRT -1": it is the link that is judged here, not the success
// of the command.
void DaemonLink::answered_well(std::vector<LinkEvent>* events)
{
    if (lost_said_) {
        note(ever_found_ ? "is found again" : "is reached", events);
    }
    lost_said_ = false;
    ever_found_ = true;
}

double DaemonLink::next_deadline() const
{
    if (!wanted()) {
        return 1e300;
    }
    switch (state_) {
    case State::down: return retry_at_;
    case State::resolving:
    case State::connecting:
    case State::waiting: return deadline_;
    // 0.0 is a time already past, so a caller does not sleep while a command can be sent.
    case State::idle: return has_pending() ? 0.0 : 1e300;
    }
    return 1e300;
}

int DaemonLink::fd() const
{
    // While the name is looked up there is no socket yet, and the lookup's own descriptor is the
    // one to wait on.
    if (state_ == State::resolving) {
        return lookup_.fd();
    }
    return fd_;
}

void DaemonLink::send_next(double mono, double day, std::vector<LinkEvent>* events)
{
    // The command due first; of those due together, the kind listed first.
    std::size_t next = pending_.size();
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        // The strict comparison leaves a tie with the lower index: with dues 5.2, 5.1 and 5.1 in
        // slots 0 to 2, slot 1 goes first.
        if (pending_[k].any && (next == pending_.size() || pending_[k].due < pending_[next].due)) {
            next = k;
        }
    }
    if (next == pending_.size()) {
        return;
    }
    Pending slot = pending_[next];
    pending_[next] = {};
    const std::string line = slot.command + "\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would by default end the process.
    const ssize_t n = send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A partial write also ends the connection, because the daemon then holds half a line and the
    // next command would be joined to it.
    if (n != static_cast<ssize_t>(line.size())) {
        pending_[next] = slot; // kept for the next connection
        lose(mono, n < 0 ? std::strerror(errno) : "a command could not be written whole", events);
        return;
    }
    sent_kind_ = static_cast<CommandKind>(next);
    sent_ = slot.command;
    // Recorded when written, not when answered, so a setting whose reply was lost with the
    // connection is sent again by found().
    last_sent_[next] = slot;
    state_ = State::waiting;
    deadline_ = mono + k_reply_seconds;
    LinkEvent e;
    e.what = LinkEvent::What::written;
    e.kind = sent_kind_;
    e.command = sent_;
    // Both times are in days: a difference of 0.5 / 86400 gives 0.5 seconds late.
    e.late = (day - slot.due) * k_seconds_per_day;
    events->push_back(e);
}

// Whether the lines so far make the whole reply to what was sent: a
// command that sets answers RPRT; the position read answers two numbers,
// or RPRT when it fails. Anything else is a faulty daemon's (*why).
DaemonLink::Reply DaemonLink::reply_complete(std::vector<LinkEvent>* events, std::string* why)
{
    const std::string& first = lines_.front();
    LinkEvent e;
    e.kind = sent_kind_;
    e.command = sent_;
    // Tested for every kind of command, so a position read that fails is complete after this one
    // line and does not wait for a second.
    if (first.rfind("RPRT ", 0) == 0) {
        e.what = LinkEvent::What::answered;
        e.text = reply_shown(first);
    } else if (sent_kind_ != CommandKind::read_position) {
        *why = "it replied \"" + reply_shown(first) + "\" to \"" + sent_ + "\", which is not RPRT";
        return Reply::faulty;
    } else if (lines_.size() < 2) {
        return Reply::incomplete;
    } else if (!parse_decimal(blank_trimmed(lines_[0]), &e.az) || !parse_decimal(blank_trimmed(lines_[1]), &e.el)) {
        *why = "it replied \"" + reply_shown(lines_[0]) + "\" \"" + reply_shown(lines_[1]) + "\" to \"p\", which is no position";
        return Reply::faulty;
    } else {
        e.what = LinkEvent::What::position;
    }
    events->push_back(e);
    return Reply::complete;
}

void DaemonLink::read_replies(double mono, std::vector<LinkEvent>* events)
{
    // Read what has come, bounded: at most a line of the longest length
    // beyond what the reply can hold.
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            in_.append(buffer, static_cast<std::size_t>(n));
            // With lines of at most 256 bytes the bound is 1028, and one more read of 512 can pass
            // it, so the buffer never exceeds 1540 bytes.
            if (in_.size() > 4 * (k_longest_reply_line + 1)) {
                break; // judged below; the rest is never read
            }
            continue;
        }
        if (n == 0) {
            lose(mono, "it closed the connection", events);
            return;
        }
        // EAGAIN or EWOULDBLOCK only means that nothing more has come yet; other errors end the
        // connection.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lose(mono, std::strerror(errno), events);
            return;
        }
        break;
    }
    for (std::size_t end; !in_.empty();) {
        end = in_.find('\n');
        // Text without a line end yet is measured too, so a daemon that never sends one is caught
        // at 257 bytes instead of being waited for.
        const std::size_t length = end == std::string::npos ? in_.size() : end;
        if (length > k_longest_reply_line) {
            lose(mono, "a faulty daemon: a reply line longer than " + std::to_string(k_longest_reply_line) + " bytes",
                 events);
            return;
        }
        if (end == std::string::npos) {
            break;
        }
        std::string line = in_.substr(0, end);
        in_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // This is tested again for each line, because a complete reply sets the state to idle: a
        // second "RPRT 0" in the same read is then one that nothing asked for.
        if (state_ != State::waiting) {
            lose(mono, "a faulty daemon: it sent \"" + reply_shown(line) + "\", which nothing asked for", events);
            return;
        }
        lines_.push_back(line);
        std::string why;
        const Reply reply = reply_complete(events, &why);
        if (reply == Reply::faulty) {
            lose(mono, "a faulty daemon: " + why, events);
            return;
        }
        if (reply == Reply::complete) {
            lines_.clear();
            state_ = State::idle;
            answered_well(events);
        }
    }
    // Looked at after the reading, so a reply that came late but is already here still counts.
    if (state_ == State::waiting && mono >= deadline_) {
        lose(mono, "no reply to \"" + sent_ + "\" within " + seconds_text(k_reply_seconds), events);
    }
}

// The answer of the name lookup, when it came: the first address tried.
// False when the link is lost with it.
bool DaemonLink::take_lookup(double mono, std::vector<LinkEvent>* events)
{
    LookupAnswer answer;
    if (lookup_.take(&answer)) {
        if (answer.addresses.empty()) {
            // The lookup has given its answer, so the state leaves resolving first and lose() does
            // not abandon it.
            state_ = State::down;
            lose(mono, "the host is not found: " + answer.problem, events);
            return false;
        }
        addresses_ = answer.addresses;
        address_ = 0;
        last_problem_.clear();
        connect_next(mono, events);
    } else if (mono >= deadline_) {
        lose(mono, "the name lookup did not answer within " + seconds_text(k_lookup_seconds), events);
        return false;
    }
    return true;
}

// A connection under way: made, or failed and the next address tried.
// False while it is still being made.
bool DaemonLink::take_connection(double mono, std::vector<LinkEvent>* events)
{
    // Loops because the next address may fail at once as well; each new attempt gets its own
    // k_connect_seconds.
    while (state_ == State::connecting) {
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, 0) > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            // poll() also returns for a refused connection, so only SO_ERROR tells whether it was
            // made.
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error == 0) {
                found(events);
                break;
            }
            last_problem_ = std::string(std::strerror(error)) + " (" + address_text(addresses_[address_ - 1]) + ")";
        } else if (mono < deadline_) {
            return false;
        } else {
            last_problem_ = "no connection within " + seconds_text(k_connect_seconds) + " (" +
                            address_text(addresses_[address_ - 1]) + ")";
        }
        ::close(fd_);
        fd_ = -1;
        state_ = State::down;
        connect_next(mono, events);
    }
    // True also when the addresses ran out and the link is down, so step() still has to ask
    // connected().
    return true;
}

void DaemonLink::step(double mono, double day, std::vector<LinkEvent>* events)
{
    if (!wanted()) {
        return;
    }
    // These stages follow on within one call, so a link can go from down to a written command in a
    // single step when nothing has to be waited for.
    if (state_ == State::down && mono >= retry_at_) {
        start_lookup(mono, events);
    }
    if (state_ == State::resolving && !take_lookup(mono, events)) {
        return;
    }
    if (!take_connection(mono, events)) {
        return;
    }
    // Read before sending, so that a closed connection or an unasked line is noticed before the
    // next command is written.
    if (connected()) {
        read_replies(mono, events);
    }
    if (state_ == State::idle) {
        send_next(mono, day, events);
    }
}

LinkAnswer DaemonLink::send_and_wait(CommandKind kind, const std::string& command, double day, double seconds)
{
    // Clears the last sent settings too, so that a connection made during the wait carries this
    // command alone.
    drop_pending();
    offer(kind, command, day);
    const double start = monotonic_now();
    const double until = start + seconds;
    if (state_ == State::down) {
        retry_at_ = 0.0; // tried at once, not after the retry time
    }
    for (double now = start; now < until; now = monotonic_now()) {
        // These events stay here: the caller learns the outcome only from the returned answer, not
        // from notes or written events.
        std::vector<LinkEvent> events;
        step(now, day, &events);
        for (const LinkEvent& e : events) {
            // The link may still be waiting for the reply to an earlier command; that reply is
            // passed over by comparing the command text.
            if (e.what == LinkEvent::What::answered && e.command == command) {
                return {e.text == "RPRT 0", "replied " + e.text};
            }
        }
        // The first loss ends the wait, even with time left for another try.
        if (state_ == State::down) {
            return {false, (ever_found_ ? "is lost: " : "cannot be reached: ") + last_loss_};
        }
        pollfd p{fd(), static_cast<short>(wants_write() ? POLLOUT : POLLIN), 0};
        // At least 1 ms: with 0.4 ms left the cast gives 0, and the loop would spin without
        // sleeping.
        poll(&p, 1, std::max(1, static_cast<int>((until - now) * 1000.0)));
    }
    // Takes back a command still unsent, so that a later step() does not send it after the caller
    // was told it failed.
    drop_pending();
    return {false, "did not answer within " + std::to_string(static_cast<int>(seconds * 1000.0)) + " ms"};
}
