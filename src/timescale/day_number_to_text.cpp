#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/report.h"
#include "common/run_state.h"
#include "timescale/timescale.h"

void day_number_to_text(double t, double year, char* date_text)
{
    // Before 1 January of the base year (or no time at all). Day numbers
    // beyond some 10^15 days have no calendar date either.
    const double n = std::floor(t);
    if (!(t >= 1.0) || n > k_largest_day_number) {
        tracking_enabled = 0;
        report_error(4, "");
        return;
    }

    const std::int64_t base = 1900 + static_cast<std::int64_t>(year);
    std::int64_t y = 0;
    int month = 1;
    int day = 1;
    civil_from_days(days_from_civil(base, 1, 1) + static_cast<std::int64_t>(n) - 1, &y, &month, &day);

    // The time of day, cut (not rounded) after adding 5e-07 day.
    const double h = (t - n + k_time_of_day_nudge) * 24.0;
    const double hh = std::floor(h);
    const double x = (h - hh) * 60.0;
    const double mm = std::floor(x);
    const double ss = std::floor((x - mm) * 60.0);

    const double dd = day;
    const double yy = static_cast<double>(((y - 1900) % 100 + 100) % 100);
    std::snprintf(date_text, 16, "%02.0lf%3s%02.0lf%c%02.0lf%02.0lf%02.0lf%c", dd, month_table[month - 1].name,
                  yy, ' ', hh, mm, ss, '\0');
}
