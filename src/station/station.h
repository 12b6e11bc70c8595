// The ground station: the values read from the station file, the geometry
// derived from them, and the routines that fill them.
//
// read_station_text returns the file's values, setup_station adds the
// derived geometry; the programs hand the result on as a value.
#pragma once

#include "common/station_files.h"
#include "station/site.h"

#include <string>
#include <string_view>

// The station as its file gives it: the site, and what the file says
// besides (its name, the base year as written, the zone, the schedule's
// name).
struct StationState : StationSite {
    char station_name[10];            // first line of the file, at most 9 characters
    double base_year_written;         // the base year as the file writes it (26, 126 or 2026)
    std::string station_tz;           // time zone of the clock, TZ notation
    std::string schedule_file_name;   // the schedule file to write
    std::string station_file_warning; // about text the reader ignored; empty when none
};

// Read the station file's text into station values.
//
// Given:  text     the contents of the station file
// Returned: the station's values (those read, when there is a problem)
//           *problem  empty when the file was read, else a message naming the
//                    file and the field
//
// Notes:
// 1. The first line is the name, cut to 9 characters. Then, separated by any
//    white space: latitude, longitude, height (m), base year, zone text and
//    schedule file name.
// 2. A base year v from 0 to below 57 is 2000 + v, from 57 to below 1900 is
//    years since 1900, from 1900 on a full year; base_year is kept as years
//    since 1900, base_year_written as written.
// 3. Latitude lies within [-90, 90] degrees, longitude within [-360, 360]
//    and height within [-1000, 100000] m; beyond, *problem names the field,
//    its value and its range.
// 4. A byte-order mark before the name is skipped. Text after the schedule
//    file name is not read; station_file_warning then quotes it.
StationState read_station_text(std::string_view text, std::string* problem);

// The base year of place for a message: "base year 2026", or with the year
// it is read as when written otherwise ("base year 1899 (read as 3799)").
std::string base_year_as_given(const StationState& place);

// The base year of a station file's text, years since 1900, read as
// read_station_text reads it.
//
// Returned: *problem  empty when the text reads, else read_station_text's
//                     message (the year returned is then 0)
double base_year_of_station_text(std::string_view text, std::string* problem);

// Compute the station's earth-fixed position and its sines and cosines.
//
// Given:  place    station_tz, station_lat, station_lon, station_height
// Returned: place with station_tz upper-cased, station_sin_lat,
//           station_cos_lat, station_neg_sin_lon, station_cos_lon,
//           station_radius (km), station_pos_x/y/z (km, earth-fixed)
//
// Notes:
// 1. station_radius uses 6378.15 km on the ellipsoid's formula; the position
//    uses 6378.16 km (1 - f sin^2 phi) and the geocentric latitude.
StationState setup_station(StationState place);

// Put the station's zone (station_tz, as setup_station leaves it) into the
// environment, where the library reads it whenever the clock is broken
// down: orbimond does so before its schedule. orbisky and the refresh set
// the zone as written instead, once, for the page's local times.
void set_station_zone(const StationState& place);
