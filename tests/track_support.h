// What the tracker's tests share: a station, Hamlib's dummy daemons and
// stand-ins that misbehave, started on free ports, and a run of orbitrack
// with a held clock, measured and stopped by TERM.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A free TCP port on the loopback.
int free_port();

// Whether a TCP port of the loopback is free to listen on.
bool port_is_free(int port);

// A command over a new connection to 127.0.0.1:port, and what comes back
// (within 3 s of the command, then 300 ms of the last byte): the reply's
// lines.
std::string ask_daemon(int port, const std::string& command);

// One of Hamlib's dummy daemons (rotctld, rigctld with -m 1), or a
// stand-in of tests/daemon_standin.py in a mode ("follow", "flood", ...)
// that writes every command it receives to log; started on a free port
// (or the one given).
struct Daemon {
    pid_t pid = -1;
    int port = free_port();
    explicit Daemon(const char* program, const char* listen = "127.0.0.1", int fixed_port = 0);
    Daemon(const std::string& standin_mode, const std::string& log);
    ~Daemon();
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    std::string ask(const std::string& command) const { return ask_daemon(port, command); }
};

// A station over Munich with ISS, SO-50 and AO-73 of the bundled sets and
// their frequencies.
std::string track_station();

// The same with the clock read from a file (FAKETIME_TIMESTAMP_FILE, "@" and
// the moment) that a test may rewrite to step it; the monotonic clock left
// alone.
std::string clock_from_file(const std::string& path);

// orbitrack run in dir as prefix (environment) and arguments give, while
// the shell script meanwhile runs (its function ticks records the CPU time
// used so far, $pid is the tracker's process), then sent TERM.
struct TrackRun {
    int status = -1;           // the tracker's exit status
    std::string log;           // its standard error
    std::string output;        // what meanwhile wrote
    std::vector<long> ticks;   // CPU time used (user and system, clock ticks) at each ticks
    long resident_kb = -1;     // its largest resident memory before TERM
    long ended_ms = -1;        // from TERM to its end
};
TrackRun run_tracker(const std::string& dir, const std::string& prefix, const std::string& arguments,
                     const std::string& meanwhile);

// How often what occurs in text.
int occurrences(const std::string& text, const std::string& what);

// The plan orbitrack --plan prints in dir with the clock at moment.
std::string plan_at(const std::string& dir, const std::string& moment, const std::string& arguments);

// The angle between two directions of the sky (azimuth, elevation in
// degrees; an elevation past 90 is a flipped rotator's), by unit vectors.
double angle_between(double az1, double el1, double az2, double el2);
