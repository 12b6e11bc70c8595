// What the tracker keeps an eye on while it runs: its log, bounded by kind
// of line; the antenna as the rotator reports it; the station's files.
#pragma once

#include <sys/types.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "track/track.h"

// ---- The log ----

// The log on standard error, a line an event with its UTC time; a kind of
// line that repeats is said at most once a minute, then with a count.
class TrackLog {
public:
    // Say a line whatever came before it.
    void say(const std::string& line);
    // Say a line of a kind at mono (seconds of the monotonic clock): the
    // first at once, the rest of that minute counted and said as one when
    // the minute is over.
    void say_limited(const std::string& kind, const std::string& line, double mono);
    // Say the counts of the kinds whose minute is over.
    void settle(double mono);
    // When settle next has something to say (1e300: nothing).
    double next_deadline() const;

private:
    struct Held {
        double since = 0.0; // when the kind was last said
        int more = 0;       // lines of it not said since
        std::string latest;
    };
    std::map<std::string, Held> held_;
};

inline constexpr double k_log_minute = 60.0; // seconds a kind of line is held back after it was said

// ---- The antenna ----

// The pointing error of a pass as the rotator reports it, and whether it
// moves toward its command.
class AntennaWatch {
public:
    // A new pass.
    void begin();
    // The rotator was sent to az, el (the rotator's own axes).
    void commanded(double az, double el);
    // The rotator reports az, el at mono (t, the day number); sky_az and
    // sky_el: the satellite's direction then, or sky false when the pass
    // has not begun. Returns "stuck at 12.0 0.0 ..." once a pass when the
    // rotator has not moved toward its command for 10 s, else empty.
    std::string reported(double az, double el, double mono, double t, bool sky, double sky_az, double sky_el);
    // How closely the antenna followed the satellite during the pass.
    struct Figure {
        int reports = 0;     // positions read between AOS and LOS
        double within = 0.0; // degrees: 95 of 100 reports as close or closer
        double worst = 0.0;  // degrees
        double worst_t = 0.0; // its day number
    };
    Figure figure() const;

private:
    bool has_command_ = false;
    double command_az_ = 0.0;
    double command_el_ = 0.0;
    bool has_report_ = false;
    double still_az_ = 0.0; // where the rotator stood, away from its command, since still_since_
    double still_el_ = 0.0;
    double still_since_ = 0.0;
    bool stuck_said_ = false;
    std::vector<double> errors_; // degrees, one a report during the pass
    double worst_ = -1.0;
    double worst_t_ = 0.0;
};

inline constexpr double k_stuck_seconds = 10.0;    // not moving toward the command this long: stuck
inline constexpr double k_stuck_far = 2.0;         // degrees from the command that count as not there
inline constexpr double k_stuck_moved = 0.5;       // degrees that count as a move

// ---- The station's files ----

// What the station's files are: each one's identity and change time, and
// whether a refresh's journal lies beside them (its renames not all done).
struct StationFilesSeen {
    struct One {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long changed_ns = 0;
        bool operator==(const One&) const = default;
    };
    std::array<One, 4> files; // qthbbs, kepc.dat, frequencies, horizon
    bool journal = false;
    bool operator==(const StationFilesSeen&) const = default;
};

StationFilesSeen station_files_seen();
