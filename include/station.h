// The ground station: values read from the station file and the geometry
// derived from them.
//
// Owner: read_input_files writes the file values, setup_station the derived
// geometry; both run once at start and everything else only reads them.
#pragma once

#include <string>

extern const char* station_file_name; // "qthbbs"

extern char station_name[10];           // first line of the file, at most 9 characters
extern double station_lat;              // geodetic latitude, degrees, north positive
extern double station_lon;              // longitude, degrees, west positive
extern double station_height;           // height, metres
extern double base_year;                // base year of the day numbers, years since 1900
extern std::string station_tz;          // time zone of the clock, TZ notation
extern std::string schedule_file_name;  // the schedule file to write

extern double station_sin_lat;     // sine of the geodetic latitude
extern double station_cos_lat;     // cosine of the geodetic latitude
extern double station_neg_sin_lon; // minus the sine of the longitude
extern double station_cos_lon;     // cosine of the longitude
extern double station_radius;      // distance from the earth's centre used by the rise predictor, km
extern double station_pos_x;       // earth-fixed position, km (x toward the zero meridian)
extern double station_pos_y;       // (y toward 90 degrees east)
extern double station_pos_z;       // (z toward the north pole)
