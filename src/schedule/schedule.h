// The schedule: the loop over the satellite
// rows, the passes of one satellite with their lines, and the DX
// distances. orbimond writes it to its file, orbisky draws it, the tests
// read it, through a ScheduleSink.
#pragma once

#include <ctime>
#include <string>

#include "elements/satellites.h"
#include "schedule/schedule_sink.h"
#include "search/pass_search.h"
#include "station/station.h"

// Why the clock cannot start a schedule on the station's base year, or
// empty: the clock's year must lie in [base year, base year + 50), the only
// years whose two-digit date text reads back and whose day numbers are
// positive.
std::string clock_year_problem(const StationState& place, std::time_t instant);

// The first scheduled row of rows whose first rise search can reach back
// before day 1.0 of the base year from start_time, where no date can be
// written; -1 when none can.
int row_reaching_the_year_before(const SatelliteTables& rows, double start_time);

// The start of the schedule: the clock instant through the clock text, as
// a day number of base year `year`; time_text holds the text.
double read_start_time(std::time_t instant, double year, char* time_text);

// The start of a schedule from the clock's instant, or why there can be
// none: the clock outside the base year's fifty years (clock_year_problem),
// or a row whose first rise search reaches back before 1 January of the
// base year. Returns the problem, empty when *start_time and time_text
// (read_start_time) hold the start.
std::string schedule_start_problem(const StationState& place, const SatelliteTables& rows, std::time_t instant,
                                   double* start_time, char* time_text);

// Hand the headings, the notes and the passes of every satellite row of
// rows, seen from place, to the sink, from start_time on.
//
// Notes:
// 1. One pass search serves the whole run: each satellite's search takes
//    up the flags the one before left.
// 2. The heading's date text is made for every row, listed or not; a start
//    before the base year gets error 4 there.
// 3. The search makes gap_check between rises (PassSearch).
void write_satellite_schedules(ScheduleSink& sink, const StationState& place, const SatelliteTables& rows,
                               double start_time, char* time_text, GapCheck gap_check = find_skipped_pass);


// Hand one pass with its line to the sink for every pass the search finds
// of row's satellite sat, begun at the start of the schedule, on base year
// `year`.
//
// Notes:
// 1. Each pass comes from the search; the next search starts from LOS when
//    a line was listed, from MAX when none was, and 15 minutes on.
// 2. A time of a line before 1 January of the base year has no date: error
//    4 is reported for it, the line shows the text before, and the
//    satellite ends after that line (tracking_enabled cleared).
void schedule_passes(ScheduleSink& sink, PassSearch& search, int row, const SatElements& sat, double year,
                     char* time_text);

// The schedule's date text of t, day number of base year `year`, in
// time_text: false, with time_text left as it was, for a time before 1
// January of the base year, which has none.
bool schedule_date_text(double t, double year, char* time_text);

// Append to at the bytes that "%<width>.0lf" writes for v: v rounded to a
// whole number (halves to even, as the formatter rounds), right-aligned;
// returns the end.
char* put_rounded(char* at, double v, int width);

// Greatest distance between two stations that both see a satellite at
// distance radius (km) from the earth's centre: the width of its coverage
// on a sphere of 6378.16 km, km.
double coverage_width(double radius);

// Distance from the station to the far edge of the coverage of a satellite
// seen at elevation_deg and slant range slant (km) at radius (km), km.
double far_edge_distance(double elevation_deg, double slant, double radius);
