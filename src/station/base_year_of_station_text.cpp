/*
 * Reads a whole station text just for its base year, giving 0 if any field fails.
 */
#include "station/station.h"

double base_year_of_station_text(std::string_view text, std::string* problem)
{
    const StationState read = read_station_text(text, problem);
    // A failed read may still hold a base year not yet converted, so the problem text decides, not
    // the value.
    return problem->empty() ? read.base_year : 0.0;
}
