/*
 * Words the base year for a message, adding the year it is read as when the file wrote another
 * number: 26 gives "base year 26 (read as 2026)".
 */
#include <cstdio>

#include "station/station.h"

std::string base_year_as_given(const StationState& place)
{
    char text[64];
    const double year = 1900.0 + place.base_year;
    if (place.base_year_written == year) {
        std::snprintf(text, sizeof text, "base year %.0f", year);
    } else {
        std::snprintf(text, sizeof text, "base year %.0f (read as %.0f)", place.base_year_written, year);
    }
    return text;
}
