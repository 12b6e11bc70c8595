/*
 * Reads the station directory for the chosen satellites; any problem text it gives back goes to
 * refuse.
 */
#include <string>

#include "common/program_messages.h"
#include "station_dir/station_dir.h"
#include "track/track_run.h"

StationDirectory read_track_station(const TrackOptions& options)
{
    std::string problem;
    StationDirectory s = read_station_directory(options.choices, &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    return s;
}
