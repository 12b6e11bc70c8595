/*
 * Writes the tracker's log to stderr and keeps repeated lines of one kind to one a minute. The
 * first goes out at once, later ones are only counted in held_, and settle says the count with the
 * latest of them.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/input_text.h"
#include "track/track_run.h"
#include "track/track_watch.h"

void TrackLog::say(const std::string& line)
{
    std::fprintf(stderr, "%s orbitrack: %s\n", log_time_now().c_str(), masked_text(line).c_str());
}

void TrackLog::say_limited(const std::string& kind, const std::string& line, double mono)
{
    const auto found = held_.find(kind);
    if (found == held_.end()) {
        held_[kind] = {mono, 0, {}};
        say(line);
        return;
    }
    // No time is looked at here, so a kind stays held until settle closes its minute.
    ++found->second.more;
    found->second.latest = line;
}

void TrackLog::settle(double mono)
{
    for (auto it = held_.begin(); it != held_.end();) {
        Held& h = it->second;
        if (mono < h.since + k_log_minute) {
            ++it;
        } else if (h.more == 0) {
            it = held_.erase(it); // quiet for a minute: the next is said at once
        } else {
            say(h.latest + " (" + std::to_string(h.more) + (h.more == 1 ? " time" : " times") + " in the last minute)");
            h = {mono, 0, {}};
            ++it;
        }
    }
}

double TrackLog::next_deadline() const
{
    // With nothing held, the answer lies beyond any other deadline.
    double next = 1e300;
    for (const auto& [kind, h] : held_) {
        next = std::min(next, h.since + k_log_minute);
    }
    return next;
}
