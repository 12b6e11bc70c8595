/*
 * Parses the fixed-column date text into a day number: it upper-cases the text, checks the layout,
 * resolves the two-digit year, then adds up day of year, time of day and the days between the
 * years.
 */
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/calendar.h"
#include "common/constants.h"
#include "timescale/timescale_state.h"
#include "timescale/timescale.h"

namespace {

int two_digits(const char* at)
{
    return (at[0] - '0') * 10 + (at[1] - '0');
}

} // namespace

bool text_to_day_number(char* date_text, double* day_number, double year)
{
    const std::size_t length = std::strlen(date_text);
    // This changes the caller's buffer even when the text is then rejected.
    for (std::size_t i = 2; i < length; ++i) {
        date_text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(date_text[i])));
    }

    // The layout: all 14 characters present, a month name at 2-4 and digits
    // at 0, 1, 5, 6 and 8 to 13; position 7 may hold anything.
    for (int i = 0; i < 14; ++i) {
        // Stopping at the terminator keeps the scan from reading beyond a short text.
        if (date_text[i] == '\0') {
            return false;
        }
        const bool digit_place = i < 2 || i == 5 || i == 6 || i >= 8;
        if (digit_place && !std::isdigit(static_cast<unsigned char>(date_text[i]))) {
            return false;
        }
    }
    int m = 0;
    while (m < 12 && std::strncmp(date_text + 2, month_table[m].name, 3) != 0) {
        ++m;
    }
    if (m == 12) {
        return false;
    }

    const int dd = two_digits(date_text);
    const int yy = two_digits(date_text + 5);
    const int hh = two_digits(date_text + 8);
    const int mi = two_digits(date_text + 10);
    const int ss = two_digits(date_text + 12);

    // The year since 1900 that YY stands for: the one within the window of
    // two-digit years about the base year.
    const std::int64_t lowest = static_cast<std::int64_t>(year) - k_two_digit_year_window;
    // The remainder can be negative, hence the added 100. With year 126 and a window of 50, lowest
    // is 76: YY 26 gives 126 (2026) and YY 80 gives 80 (1980).
    const std::int64_t years = lowest + ((yy - lowest) % 100 + 100) % 100;
    const std::int64_t calendar_year = 1900 + years;

    double t = dd;
    // From March on, a leap year's dates lie one day later than the table's common-year offsets.
    if (is_leap_year(calendar_year) && month_table[m].first_day > 58) {
        t = t + 1;
    }
    // Out-of-range fields simply carry over: 31 February of a common year gives 31 + 31 = 62, the
    // same as 3 March.
    t = month_table[m].first_day + ss / k_seconds_per_day + mi / 1440.0 + hh / 24.0 + t;
    const std::int64_t base = 1900 + static_cast<std::int64_t>(year);
    // The difference is negative for a year before the base year, so the result can be below 1.
    t = static_cast<double>(days_from_civil(calendar_year, 1, 1) - days_from_civil(base, 1, 1)) + t;
    *day_number = t;
    return true;
}
