/*
 * Puts both times on one day count and subtracts; an epoch still to come gives a negative age.
 */
#include <ctime>

#include "common/calendar.h"
#include "common/constants.h"
#include "convert/conversion_parts.h"

double age_in_days(const ElementSet& set, std::time_t now)
{
    const double now_days = static_cast<double>(now) / k_seconds_per_day;
    // Epoch day 1.0 is the start of January 1, hence the minus one.
    const double epoch_days = static_cast<double>(days_from_civil(set.epoch_year, 1, 1)) + set.epoch_day - 1.0;
    return now_days - epoch_days;
}
