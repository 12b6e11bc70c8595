// The tracker's clock: the wall clock as a day number of the base year and
// the times its plan and log write.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "common/constants.h"
#include "timescale/timescale.h"
#include "track/track_run.h"

namespace {

// "2026-12-21T19:07:50.0Z" for Unix seconds, with digits of a second.
std::string unix_text(double unix_seconds, int digits)
{
    const double scale = digits == 3 ? 1000.0 : 10.0;
    const double parts = std::round(unix_seconds * scale);
    const std::time_t whole = static_cast<std::time_t>(std::floor(parts / scale));
    const int part = static_cast<int>(parts - static_cast<double>(whole) * scale);
    std::tm fields{};
    gmtime_r(&whole, &fields);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%0*dZ", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, digits, part);
    return text;
}

double wall_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

double day_now(double year)
{
    return day_number_of_unix(wall_seconds(), year);
}

std::string utc_text(double t, double year)
{
    return unix_text(unix_of_day_number(t, year), 1);
}

std::string log_time_now()
{
    return unix_text(wall_seconds(), 3);
}

std::string pass_title(const WorkedPass& w, const PassPlan& plan, double year)
{
    char highest[16];
    std::snprintf(highest, sizeof highest, "%.1f", w.highest);
    std::string title = w.pass.name + ": AOS " + utc_text(w.pass.listed.aos_time, year) + ", LOS " +
                        utc_text(w.pass.listed.los_time, year) + ", highest " + highest + "; " + plan.path.said;
    // The pass before leaves too little time for the turn to the AOS point.
    if (plan.on_point > w.pass.listed.aos_time + 0.5 / k_seconds_per_day) {
        title += "; worked from " + utc_text(plan.on_point, year) + ", when the antenna reaches the AOS point";
    }
    return title;
}
