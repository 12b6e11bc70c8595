/*
 * Lets read_station_text fill the shared station as a trial, takes the base year and puts the old
 * state back, after a failed read too.
 */
#include "station/station.h"

double base_year_of_station_text(std::string_view text, std::string* problem)
{
    const StationState kept = station;
    read_station_text(text, problem);
    const double year = problem->empty() ? station.base_year : 0.0;
    station = kept;
    return year;
}
