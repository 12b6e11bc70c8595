/*
 * Converts between dates and whole-day counts in integer arithmetic, and settles the century of
 * years written short. The two conversions undo each other because they share the March-based year
 * and the same day offset. No state is kept between calls.
 */
#include "common/calendar.h"

#include "common/constants.h"

// Day counts on the proleptic Gregorian calendar, by eras of 400 years
// (146097 days) with the year taken to begin on 1 March.

bool is_leap_year(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t days_from_civil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first: year -1 gives -400 /
    // 400, era -1, and then year_of_era 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    // Months count from March as 0, so 1 April gives (153 * 1 + 2) / 5 = 31, the days of March.
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

void civil_from_days(std::int64_t days, std::int64_t* year, int* month, int* day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    // Takes out the leap days before dividing by 365: the era's last day, 146096, gives (146096 -
    // 100 + 4 - 1) / 365 = 399, where plain division would give 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    *day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = year_of_era + era * 400 + (*month <= 2 ? 1 : 0);
}

double years_since_1900(double written)
{
    if (written < k_year_pivot) {
        return written + 100.0;
    }
    if (written < 1900.0) {
        return written;
    }
    return written - 1900.0;
}

int full_year_of_two_digits(int yy)
{
    return yy < k_year_pivot ? 2000 + yy : 1900 + yy;
}
