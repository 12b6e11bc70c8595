/*
 * Derives a station's trigonometric values, radius and earth-fixed position from its geodetic
 * latitude, longitude and height. The station is taken and returned by value, so the caller's own
 * copy keeps its zone as written.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "common/constants.h"
#include "station/station.h"

StationState setup_station(StationState station)
{
    for (char& c : station.station_tz) {
        // The cast to unsigned char is needed because toupper is undefined for a negative char
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const double f = k_flattening;
    const double phi = station.station_lat * k_deg_to_rad;
    station.station_cos_lat = std::cos(phi);
    station.station_sin_lat = std::sin(phi);
    const double lambda = station.station_lon * k_deg_to_rad;
    // Longitude counts west positive, so its negated sine is the eastward component: 90 degrees
    // east is -90, which gives +1 and a positive station_pos_y.
    station.station_neg_sin_lon = -std::sin(lambda);
    station.station_cos_lon = std::cos(lambda);

    const double sin2 = station.station_sin_lat * station.station_sin_lat;
    station.station_radius = k_earth_radius * ((1.0 - f) * sin2 + station.station_cos_lat * station.station_cos_lat) /
                         std::sqrt(1.0 - (2.0 - f) * f * sin2) +
                     station.station_height / 1000.0;

    // Distance from the earth's centre and geocentric latitude of the station.
    const double r = k_earth_radius_position * (1.0 + (f / 2.0) * (std::cos(2.0 * phi) - 1.0)) + station.station_height / 1000.0;
    const double psi = std::atan((1.0 - f) * (1.0 - f) * station.station_sin_lat / station.station_cos_lat);
    station.station_pos_x = std::cos(psi) * r * station.station_cos_lon;
    station.station_pos_y = std::cos(psi) * r * station.station_neg_sin_lon;
    station.station_pos_z = std::sin(psi) * r;
    return station;
}
