#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/calendar.h"
#include "common/constants.h"
#include "timescale/timescale_state.h"
#include "timescale/timescale.h"

namespace {

void put_two_digits(char* at, int value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

bool day_number_to_text(double t, double year, char* date_text)
{
    // Before 1 January of the base year (or no time at all). Day numbers
    // beyond some 10^15 days have no calendar date either.
    const double n = std::floor(t);
    if (!(t >= 1.0) || n > k_largest_day_number) {
        return false;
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

    // Every field is a whole number from 0 to 99 (the hour up to 24): the
    // bytes of "%02.0lf%3s%02.0lf%c%02.0lf%02.0lf%02.0lf%c", written as
    // digits.
    put_two_digits(date_text, day);
    std::memcpy(date_text + 2, month_table[month - 1].name, 3);
    put_two_digits(date_text + 5, static_cast<int>(((y - 1900) % 100 + 100) % 100));
    date_text[7] = ' ';
    put_two_digits(date_text + 8, static_cast<int>(hh));
    put_two_digits(date_text + 10, static_cast<int>(mm));
    put_two_digits(date_text + 12, static_cast<int>(ss));
    date_text[14] = '\0';
    date_text[15] = '\0';
    return true;
}
