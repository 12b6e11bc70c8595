#include <cstdio>

#include "station/station.h"

std::string base_year_as_given()
{
    char text[64];
    const double year = 1900.0 + base_year;
    if (base_year_written == year) {
        std::snprintf(text, sizeof text, "base year %.0f", year);
    } else {
        std::snprintf(text, sizeof text, "base year %.0f (read as %.0f)", base_year_written, year);
    }
    return text;
}
