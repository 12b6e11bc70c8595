// Schedules written in-process from real element sets at a fixed clock
// instant, and an independent scan of the model's elevation to check them.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "orbit/orbit.h"
#include "schedule/schedule_sink.h"
#include "search/pass_search.h"
#include "search/search_state.h"

// The sets of a file in the tests' data directory.
std::vector<ElementSet> element_sets_from(const std::string& name);

// Satellite tables of up to 14 sets on the scale of base year.
SatelliteTables load_rows(const std::vector<ElementSet>& sets, double year);

// A station and the rows it looks at.
struct Scene {
    StationState place;
    SatelliteTables rows;
};

// A sink for the listed passes alone: it keeps the station and the
// sidereal angle of its base year from begin, the row of the last heading,
// and leaves pass to the test.
class PassSink : public ScheduleSink {
public:
    void begin(const StationState& st, double) override;
    void heading(int r, const SatLabel&, const SatElements&, std::string_view) override { row = r; }
    void age_note(int, const std::string&) override {}
    void refusal(int, int, const std::string&) override {}

    StationState place{};
    double gmst = 0.0; // revolutions at day number 0 of the base year
    int row = 0;
};

// The first 14 sets of the bundled amateur-2018.tle as rows, on base year.
SatelliteTables load_bundled_rows(double year);

// An element file of the 14 low satellites of the bundled sets with their
// epochs moved to today (same orbits); *clock_year is the clock's year,
// *base_year the base year the file is written on: the clock's year, or the
// year before in the first three days of January, where a pass in progress
// may have risen in the year before.
std::string element_file_for_today(int* clock_year, int* base_year);

// The day number of a date text on the scale of base year, through a
// 16-character buffer; -1e9 when the text is refused.
double day_number_of(const std::string& text, double year);

// The UTC instant of a calendar date and time.
std::time_t utc_instant(int year, int month, int day, int hour, int minute, int second);

// Run write_schedule for rows from a station at lat, lon (west positive)
// and height_m with base year, the clock at instant; returns the file.
std::string schedule_for(const SatelliteTables& rows, double lat, double lon, double year, std::time_t instant,
                         double height_m = 0.0, GapCheck gap_check = find_skipped_pass);

// The same, writing the schedule file at path.
void write_schedule_at(const SatelliteTables& rows, const std::string& path, double lat, double lon, double year,
                       std::time_t instant);

// The three stations of the outside computations' reference files
// (tests/stress/model_positions): Munich, Sydney and Fairbanks, latitude
// and longitude (west positive).
inline constexpr double k_reference_stations[3][2] = {{48.1, -11.6}, {-33.9, -151.2}, {64.8, 147.7}};

// One pass line read back.
struct ListedPass {
    double aos = 0;
    double max = 0;
    double los = 0;
    double value = 0;
    std::string marker;
    double azimuth = 0;
    double orbit = 0;
    std::string line;
};

struct ListedSatellite {
    std::string name;
    std::string heading;
    std::vector<ListedPass> passes;
};

// The satellites and their pass lines, times as day numbers of base year.
std::vector<ListedSatellite> parse_schedule(const std::string& text, double year);

// A tracker of sat seen from station, on the sidereal angle of the
// station's base year, at day number 1.0 with nothing prepared; it keeps
// pointers to both, which must outlive it.
Tracker tracker_of(const SatElements& sat, const StationState& station);

// A fresh pass search aimed at row's satellite of rows, seen from station,
// as tracker_of aims it; it keeps pointers to both, which must outlive it.
SearchWork search_of(const StationState& station, const SatelliteTables& rows, int row);

// The model's elevation at t, with the elements prepared at t.
double model_elevation(const Scene& scene, int row, double t);

// A pass of the independent scan: elevation above 0 from rise to set.
struct ScanPass {
    double rise = 0;
    double set = 0;
    double peak = 0;      // highest elevation sampled, degrees
    double rise_lo = 0;   // span around the rise where |elevation| <= 0.6 degrees
    double rise_hi = 0;
    double set_lo = 0;    // the same around the set
    double set_hi = 0;
};

// Every pass of row's satellite with any part in [from, to], sampled every
// step days.
std::vector<ScanPass> scan_passes(const Scene& scene, int row, double from, double to, double step);

// How the listed passes of one satellite agree with the scan.
struct Agreement {
    int listed = 0;
    int invented = 0;        // listed passes with no scan pass under them
    int listed_twice = 0;    // lines that overlap the line before
    int out_of_order = 0;    // lines whose rise is not after the line before
    int bad_times = 0;       // AOS or LOS not within half a degree of the horizon
    int missed_above_1 = 0;  // scan passes peaking above 1 degree that no line lists
    int missed_below_1 = 0;
    std::vector<std::string> notes;
};

// Compare the lines of row's satellite with a scan from start - 1 day to
// start + 4 days. Scan passes that set a minute after start and rise before
// start + 3 days - 15 minutes must be listed, unless the satellite is above
// the horizon through the whole scan.
Agreement compare_with_scan(const Scene& scene, int row, const std::vector<ListedPass>& passes, double start,
                            double step);
