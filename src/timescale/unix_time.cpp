// Day numbers and Unix time.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "common/calendar.h"
#include "common/constants.h"
#include "timescale/timescale.h"

namespace {

// Day number 1.0 of the base year as days since 1970.
double base_year_start(double year)
{
    return static_cast<double>(days_from_civil(1900 + static_cast<long>(year), 1, 1));
}

} // namespace

double day_number_of_unix(double unix_seconds, double year)
{
    return unix_seconds / k_seconds_per_day - base_year_start(year) + 1.0;
}

double unix_of_day_number(double t, double year)
{
    return (base_year_start(year) + t - 1.0) * k_seconds_per_day;
}

std::time_t instant_of(double t, double year)
{
    char text[16] = {};
    if (!day_number_to_text(t, year, text)) {
        return 0;
    }
    static const char* const months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const std::string_view month(text + 2, 3);
    const std::size_t m = std::string_view(months).find(month) / 3;
    const auto number = [&](int from, int length) { return std::atoi(std::string(text + from, length).c_str()); };
    // The full year: the one of the two digits at or after the base year.
    const long base = 1900 + static_cast<long>(year);
    const long full = base + ((number(5, 2) - base % 100) % 100 + 100) % 100;
    const std::int64_t days = days_from_civil(full, static_cast<int>(m) + 1, number(0, 2));
    return static_cast<std::time_t>(days * k_whole_seconds_per_day + number(8, 2) * 3600 + number(10, 2) * 60 +
                                    number(12, 2));
}
