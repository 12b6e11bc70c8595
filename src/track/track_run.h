// The tracker's run: the station as its files give it, the plan of the
// coming passes, and the clock and log they are said by.
#pragma once

#include <string>
#include <vector>

#include "common/station_files.h"
#include "elements/satellites.h"
#include "passes/passes.h"
#include "station/station.h"
#include "station_dir/station_dir.h"
#include "track/track.h"

// The station's directory with the chosen satellites, from the working
// directory; a file that does not read throws Refusal naming it.
StationDirectory read_track_station(const TrackOptions& options);

// The passes to work from a moment on, with their commands in time order.
struct TrackPlan {
    std::vector<WorkedPass> passes;
    std::vector<PassPlan> plans;
    std::vector<std::vector<Command>> of_pass; // each pass's commands still to come, the park after it included
    std::vector<Command> commands;             // all of them in time order
    double until = 0.0;                        // day number the plan reaches
};

// The plan of the passes (as choose_passes gives them) from day number
// from, the antenna standing at antenna before the first: a pass in
// progress that before (an earlier plan, or none) holds keeps its path;
// each later pass is planned from where the antenna will stand; the park
// after a pass only when there is time to park and come back.
TrackPlan plan_track(const TrackOptions& options, double gmst_at_day_0, const StationSite& place,
                     const std::vector<WorkedPass>& passes, double from, const AntennaAt& antenna,
                     const TrackPlan* before);

// The passes of the station's chosen satellites from from for days, and
// their plan (plan_track).
TrackPlan plan_passes(const TrackOptions& options, const StationDirectory& s, double from, double days,
                      const AntennaAt& antenna, const TrackPlan* before);

// Where the antenna is taken to stand when the rotator has not said: the
// park, or the middle of the azimuths at the lowest elevation.
AntennaAt guessed_antenna(const RotatorReach& reach);

// The wall clock as a day number of the base year, to the microsecond.
double day_now(double year);

// "2026-12-21T19:07:50.0Z" for a day number of the base year, to a tenth
// of a second.
std::string utc_text(double t, double year);

// The wall clock as the log writes it: "2026-12-21T19:07:50.123Z".
std::string log_time_now();

// "ISS: AOS ..., LOS ..., highest 45.2; wrap: ..."
std::string pass_title(const WorkedPass& w, const PassPlan& plan, double year);

// Work the passes as they come until TERM or INT; the exit status.
int track_passes(const TrackOptions& options, StationDirectory s);
