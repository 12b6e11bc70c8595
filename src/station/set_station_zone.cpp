/*
 * Makes the station's time zone the local zone of the whole process, replacing any TZ already set.
 */
#include <cstdlib>
#include <ctime>

#include "station/station.h"

void set_station_zone(const StationState& place)
{
    setenv("TZ", place.station_tz.c_str(), 1);
    // localtime_r need not look at TZ again by itself, so without this call local times could stay
    // in the former zone.
    tzset();
}
