/*
 * Formats a clock reading in UTC, or gives an empty text when gmtime_r cannot break it down.
 */
#include <cstdio>
#include <ctime>

#include "timescale/timescale_state.h"
#include "timescale/timescale.h"

void format_clock_text(std::time_t instant, char* date_text)
{
    std::tm fields{};
    if (gmtime_r(&instant, &fields) == nullptr) {
        date_text[0] = '\0';
        return;
    }
    // Blanks pad the time fields, so 09:05:03 is written " 9 5 3".
    std::snprintf(date_text, 16, "%2d%s%02d %2d%2d%2d", fields.tm_mday, month_table[fields.tm_mon].name,
                  fields.tm_year % 100, fields.tm_hour, fields.tm_min, fields.tm_sec);
}
