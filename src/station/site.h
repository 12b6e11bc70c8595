// The station's site: where it stands, on the base year of its day
// numbers, and the geometry derived from that, which the orbit model, the
// gap proof and the pass search take.
#pragma once

struct StationSite {
    double station_lat;    // geodetic latitude, degrees, north positive
    double station_lon;    // longitude, degrees, west positive
    double station_height; // height, metres
    double base_year;      // base year of the day numbers, years since 1900

    double station_sin_lat;     // sine of the geodetic latitude
    double station_cos_lat;     // cosine of the geodetic latitude
    double station_neg_sin_lon; // minus the sine of the longitude
    double station_cos_lon;     // cosine of the longitude
    double station_radius;      // distance from the earth's centre used by the rise predictor, km
    double station_pos_x;       // earth-fixed position, km (x toward the zero meridian)
    double station_pos_y;       // (y toward 90 degrees east)
    double station_pos_z;       // (z toward the north pole)
};
