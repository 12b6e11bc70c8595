// The programs an operator has run at each worked pass's AOS and LOS: a
// path run without a shell in a process group of its own, with the pass in
// its environment; its output logged line by line, bounded; never waited
// for by the loop.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

inline constexpr double k_los_program_seconds = 60.0; // a LOS program is given this long, then TERM
inline constexpr double k_kill_after_seconds = 5.0;   // TERM, then KILL this much later
inline constexpr int k_program_lines = 20;            // lines of a run's output logged, then a count
inline constexpr std::size_t k_program_line_bytes = 256; // longer lines are cut

class PassPrograms {
public:
    enum Event { aos = 0, los = 1 };

    // The programs (empty: none) for the two events.
    PassPrograms(std::string at_aos, std::string at_los);
    PassPrograms(const PassPrograms&) = delete;
    PassPrograms& operator=(const PassPrograms&) = delete;
    ~PassPrograms();

    bool any(Event e) const { return !path_[e].empty(); }
    // Start the program of an event with the environment's entries added
    // ("NAME=value"); the lines to log go to *log. One still running is not
    // started again.
    void start(Event e, const std::vector<std::string>& environment, double mono, std::vector<std::string>* log);
    // The AOS program still running at LOS: TERM now, KILL 5 s later.
    void end(Event e, double mono);
    // Read their output, reap them, send TERM and KILL when due.
    void step(double mono, std::vector<std::string>* log);
    // The descriptors to wait on, and when step next has something to do.
    void add_fds(std::vector<pollfd>* fds) const;
    double next_deadline() const;
    // At the end of the run: TERM to every program's group.
    void end_all();
    // KILL to every program's group still running, and reap them.
    void kill_all();

private:
    struct Run {
        pid_t pid = -1;
        int out = -1;        // its standard output and error
        std::string partial; // a line not yet ended
        int lines = 0;       // lines logged
        int held = 0;        // lines not logged
        double term_at = 1e300;
        double kill_at = 1e300;
    };
    void read_output(Event e, std::vector<std::string>* log);
    void line(Event e, const std::string& text, std::vector<std::string>* log);

    std::array<std::string, 2> path_;
    std::array<Run, 2> run_;
};
