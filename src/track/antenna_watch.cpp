/*
 * Compares each reported antenna direction with the satellite's direction and with the latest
 * command. reported() gathers the pointing errors and returns a text when the antenna is stuck,
 * otherwise an empty string; figure() sums the errors up. Everything counts from the last begin(),
 * which puts all fields back to their defaults.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "track/track_watch.h"

void AntennaWatch::begin()
{
    *this = AntennaWatch{};
}

void AntennaWatch::commanded(double az, double el)
{
    has_command_ = true;
    command_az_ = az;
    command_el_ = el;
}

std::string AntennaWatch::reported(double az, double el, double mono, double t, bool sky, double sky_az, double sky_el)
{
    if (sky) {
        const double error = sky_separation(az, el, sky_az, sky_el);
        errors_.push_back(error);
        if (error > worst_) {
            worst_ = error;
            worst_t_ = t;
        }
    }
    // Stuck: standing still away from its command for the whole time,
    // counted from the first report that found it so.
    const bool moved =
        !has_report_ || std::fabs(az - still_az_) >= k_stuck_moved || std::fabs(el - still_el_) >= k_stuck_moved;
    const bool away = has_command_ &&
                      std::max(std::fabs(az - command_az_), std::fabs(el - command_el_)) > k_stuck_far;
    // Movement is measured from the place where this wait began, not from the report before, so
    // slow creeping adds up to a move and starts the wait again.
    if (moved || !away) {
        has_report_ = true;
        still_az_ = az;
        still_el_ = el;
        still_since_ = mono;
        return {};
    }
    if (stuck_said_ || mono - still_since_ < k_stuck_seconds) {
        return {};
    }
    stuck_said_ = true;
    char text[128];
    std::snprintf(text, sizeof text, "stuck at %.1f %.1f, sent to %.1f %.1f", az, el, command_az_, command_el_);
    return text;
}

AntennaWatch::Figure AntennaWatch::figure() const
{
    Figure f;
    f.reports = static_cast<int>(errors_.size());
    if (errors_.empty()) {
        return f;
    }
    std::vector<double> sorted = errors_;
    std::sort(sorted.begin(), sorted.end());
    // With 20 errors this is (1900 + 99) / 100 - 1 = 18, the 19th smallest; with one error it is
    // 0.
    const std::size_t at = (sorted.size() * 95 + 99) / 100 - 1; // the 95th of 100, rounded up
    f.within = sorted[at];
    f.worst = worst_;
    f.worst_t = worst_t_;
    return f;
}
