// A link to one of Hamlib's daemons (rotctld, rigctld) over TCP: the
// newest command of each kind kept until it can be sent, one command at a
// time in order of their due times, each write and read with a time-out,
// a dead, silent or flooding daemon closed and tried again, the name
// looked up away from the loop and every address it gives tried in turn.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "track/name_lookup.h"
#include "track/track.h"

// The monotonic clock in seconds: the links' time-outs and retries run on
// it, whatever the wall clock does.
double monotonic_now();

// The links' limits.
inline constexpr double k_lookup_seconds = 10.0;  // a name not looked up by then is tried again later
inline constexpr double k_connect_seconds = 3.0;  // a connection not made by then: the next address
inline constexpr double k_reply_seconds = 2.0;    // a reply not come by then: the daemon is lost
inline constexpr double k_retry_seconds = 5.0;    // a lost daemon is tried again this often
inline constexpr std::size_t k_longest_reply_line = 256;

// What a link did, for the run to log and act on.
struct LinkEvent {
    enum class What {
        written,  // command written to the daemon, late seconds after its time
        answered, // reply to command: "RPRT 0", "RPRT -1"
        position, // the rotator's position read: az, el
        note,     // a line for the log: the link lost, found, faulty
    };
    What what = What::note;
    CommandKind kind = CommandKind::position;
    std::string command;
    std::string text; // the reply, or the note
    double late = 0.0;
    double az = 0.0;
    double el = 0.0;
};

// How a command sent and waited for fared: ok on RPRT 0; said, what the
// daemon did ("replied RPRT -1", "cannot be reached: Connection refused").
struct LinkAnswer {
    bool ok = false;
    std::string said;
};

class DaemonLink {
public:
    DaemonLink(std::string what, std::string host, int port) : what_(std::move(what)), host_(std::move(host)), port_(port) {}
    DaemonLink(const DaemonLink&) = delete;
    DaemonLink& operator=(const DaemonLink&) = delete;
    ~DaemonLink() { close_link(); }

    bool wanted() const { return !host_.empty(); }
    bool connected() const { return state_ == State::idle || state_ == State::waiting; }
    // "connected", "looking the name up", "connecting" or "down".
    const char* state_word() const
    {
        return connected() ? "connected" : state_ == State::resolving ? "looking the name up"
                                       : state_ == State::connecting ? "connecting"
                                                                     : "down";
    }

    // A command to send when it can: a command of its kind not yet sent is
    // replaced (and counted), so that no queue grows behind a slow daemon.
    // due: its day number, for the lateness said when it is written.
    void offer(CommandKind kind, const std::string& command, double due);
    bool has_pending() const;
    // Forget every command not yet sent, and what was sent (at the end of
    // the run: nothing is sent again).
    void drop_pending();
    // How many commands were replaced by newer ones before they could be
    // sent, since the count was last taken.
    int take_replaced();

    // Move the link on at mono (seconds of the monotonic clock; day, the
    // day number of the wall clock): look the name up, connect, send the
    // pending command due first, read the reply. What happened goes to
    // *events.
    void step(double mono, double day, std::vector<LinkEvent>* events);

    // The descriptor to wait on, whether for writing, or -1.
    int fd() const;
    bool wants_write() const { return state_ == State::connecting; }
    // When the link next has something to do by the monotonic clock
    // (1e300: nothing).
    double next_deadline() const;

    // Send a command now, in place of any pending, and wait at most seconds
    // for its reply (the stop and the park at the end).
    LinkAnswer send_and_wait(CommandKind kind, const std::string& command, double day, double seconds);

    std::string name() const;

private:
    enum class State { down, resolving, connecting, idle, waiting };
    struct Pending {
        bool any = false;
        std::string command;
        double due = 0.0;
    };
    void close_link();
    void lose(double mono, const std::string& why, std::vector<LinkEvent>* events);
    void note(const std::string& text, std::vector<LinkEvent>* events) const;
    void start_lookup(double mono, std::vector<LinkEvent>* events);
    void connect_next(double mono, std::vector<LinkEvent>* events);
    bool take_lookup(double mono, std::vector<LinkEvent>* events);
    bool take_connection(double mono, std::vector<LinkEvent>* events);
    void found(std::vector<LinkEvent>* events);
    void answered_well(std::vector<LinkEvent>* events);
    void send_next(double mono, double day, std::vector<LinkEvent>* events);
    void read_replies(double mono, std::vector<LinkEvent>* events);
    enum class Reply { incomplete, complete, faulty };
    Reply reply_complete(std::vector<LinkEvent>* events, std::string* why);

    std::string what_;
    std::string host_;
    int port_;
    int fd_ = -1;
    State state_ = State::down;
    double retry_at_ = 0.0;
    double deadline_ = 0.0;
    bool lost_said_ = false; // the loss is said once until it is found again
    bool ever_found_ = false;
    NameLookup lookup_;
    std::vector<DaemonAddressFound> addresses_;
    std::size_t address_ = 0;
    std::string last_problem_;
    std::string last_loss_;
    std::array<Pending, k_command_kinds> pending_{};
    std::array<Pending, k_command_kinds> last_sent_{}; // sent again to a daemon found again
    int replaced_ = 0;
    CommandKind sent_kind_ = CommandKind::position;
    std::string sent_;
    std::vector<std::string> lines_; // the reply's lines so far
    std::string in_;
};
