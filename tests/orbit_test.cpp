// Element preparation and the satellite's position and look angles.
#include <gtest/gtest.h>

#include <cmath>

#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "test_support.h"
#include "timescale/timescale_state.h"

namespace {

constexpr double k_deg = M_PI / 180.0;

// A circular polar orbit at mean motion n whose satellite, at its epoch t,
// stands in the direction of right ascension ra and declination dec
// (degrees).
SatElements pointing_orbit(double ra, double dec, double n, double t)
{
    SatElements sat{};
    sat.epoch = t;
    sat.inclination = 90.0;
    sat.raan = ra;
    sat.arg_perigee = dec;
    sat.mean_motion = n;
    return sat;
}

// Right ascension (degrees) of the earth-fixed east longitude east_lon at t.
double right_ascension_of(double east_lon, double t)
{
    const double v = t * 1.002737909 + gmst_at_base;
    return (v - std::floor(v)) * 360.0 + east_lon;
}

void locate_at(const SatElements& sat, double t, int mode)
{
    track_time = t;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, mode);
}

// The ISS on 20 January 2018, base year 2018.
SatElements iss()
{
    SatElements sat{};
    sat.epoch = 20.89808844;
    sat.inclination = 51.6424;
    sat.raan = 32.9776;
    sat.eccentricity = 0.0003646;
    sat.arg_perigee = 28.7227;
    sat.mean_anomaly_epoch = 39.5332;
    sat.mean_motion = 15.54190080;
    sat.decay = 0.00002078;
    sat.epoch_orbit = 9561;
    return sat;
}

// Argument of perigee (degrees) from the prepared axes and the node.
double perigee_from_axes(double raan_deg, double incl_deg)
{
    const double cos_w = p_axis_x * std::cos(raan_deg * k_deg) + p_axis_y * std::sin(raan_deg * k_deg);
    const double w = std::atan2(p_axis_z / std::sin(incl_deg * k_deg), cos_w) / k_deg;
    return w < 0.0 ? w + 360.0 : w;
}

// Right ascension of the node (degrees) from the prepared axes: the orbit
// normal p x q is (sin node sin i, -cos node sin i, cos i).
double node_from_axes()
{
    const double normal_x = p_axis_y * q_axis_z - p_axis_z * q_axis_y;
    const double normal_y = p_axis_z * q_axis_x - p_axis_x * q_axis_z;
    const double node = std::atan2(normal_x, -normal_y) / k_deg;
    return node < 0.0 ? node + 360.0 : node;
}

class OrbitModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program();
        place_station(0.0, 0.0, 0.0, 118);
    }
};

} // namespace

TEST_F(OrbitModel, PreparationAtEpoch)
{
    SatElements sat = iss();
    track_time = sat.epoch;
    prepare_elements(sat);
    EXPECT_EQ(mean_motion_now, sat.mean_motion);
    EXPECT_EQ(epoch_phase, sat.mean_anomaly_epoch / 360.0);
    EXPECT_NEAR(perigee_from_axes(sat.raan, sat.inclination), sat.arg_perigee, 1e-9);
    // The orbit normal p x q = (sin node sin i, -cos node sin i, cos i).
    const double normal_x = p_axis_y * q_axis_z - p_axis_z * q_axis_y;
    const double normal_y = p_axis_z * q_axis_x - p_axis_x * q_axis_z;
    EXPECT_NEAR(std::atan2(normal_x, -normal_y) / k_deg, sat.raan, 1e-9);
    EXPECT_NEAR(std::acos(p_axis_x * q_axis_y - p_axis_y * q_axis_x) / k_deg, sat.inclination, 1e-9);
    EXPECT_EQ(one_minus_e2, 1.0 - sat.eccentricity * sat.eccentricity);
    EXPECT_EQ(sqrt_one_minus_e2, std::sqrt(one_minus_e2));
}

TEST_F(OrbitModel, MeanMotionFollowsDecay)
{
    SatElements sat = iss();
    track_time = sat.epoch + 10.0;
    prepare_elements(sat);
    EXPECT_EQ(mean_motion_now, sat.mean_motion + 2.0 * sat.decay * 10.0);
    EXPECT_NEAR(mean_motion_now, 15.5423164, 1e-12); // 15.5419008 + 2 x 0.00002078 x 10
    sat.decay = 0.0;
    prepare_elements(sat);
    EXPECT_EQ(mean_motion_now, sat.mean_motion);
}

TEST_F(OrbitModel, SemiMajorAxisFromKeplersLaw)
{
    SatElements sat = iss();
    sat.decay = 0.0;
    track_time = sat.epoch;
    sat.mean_motion = 1.0027;
    prepare_elements(sat);
    EXPECT_NEAR(semi_major_axis, 42164.0, 5.0);
    sat.mean_motion = 15.5;
    prepare_elements(sat);
    EXPECT_GT(semi_major_axis - 6378.15, 200.0);
    EXPECT_LT(semi_major_axis - 6378.15, 500.0);
    // The ISS of January 2018: a = (7.5369793e13 / 15.5419008^2)^(1/3).
    sat.mean_motion = 15.54190080;
    prepare_elements(sat);
    EXPECT_NEAR(semi_major_axis, 6782.6023, 1e-3);
}

// The earth's oblateness turns the node and the perigee as published
// values say, measured on the prepared axes a week on: a polar orbit's
// node stands still, the perigee at the critical inclination 63.4349
// degrees (Molniya's) too; a sun-synchronous orbit's node follows the sun,
// 360 degrees in a year of 365.2422 days; the ISS's node regresses by
// about 4.98 degrees a day and its perigee advances by about 3.71.
TEST_F(OrbitModel, J2DriftOfNodeAndPerigee)
{
    SatElements sat = iss();
    sat.decay = 0.0;
    track_time = sat.epoch + 7.0;
    sat.inclination = 90.0;
    prepare_elements(sat);
    EXPECT_NEAR(node_from_axes(), sat.raan, 1e-9);
    for (const double critical : {63.4349488, 180.0 - 63.4349488}) {
        sat.inclination = critical;
        prepare_elements(sat);
        EXPECT_NEAR(perigee_from_axes(node_from_axes(), critical), sat.arg_perigee, 1e-5) << critical;
    }

    // NOAA 15 of 20 January 2018, kept sun-synchronous.
    SatElements noaa{};
    noaa.epoch = 20.96742132; // day 20 of 2018, the base year here
    noaa.inclination = 98.7766;
    noaa.raan = 37.2459;
    noaa.eccentricity = 0.0009629;
    noaa.arg_perigee = 297.3801;
    noaa.mean_anomaly_epoch = 62.6398;
    noaa.mean_motion = 14.25835947;
    track_time = noaa.epoch + 7.0;
    prepare_elements(noaa);
    EXPECT_NEAR((node_from_axes() - noaa.raan) / 7.0, 360.0 / 365.2422, 0.02);

    sat = iss();
    sat.decay = 0.0;
    track_time = sat.epoch + 1.0;
    prepare_elements(sat);
    EXPECT_NEAR(node_from_axes(), sat.raan - 4.9792, 2e-3);
    EXPECT_NEAR(perigee_from_axes(sat.raan - 4.9792, sat.inclination), sat.arg_perigee + 3.7130, 2e-4);
}

TEST_F(OrbitModel, PerigeeReducedIntoOneTurn)
{
    SatElements sat = iss();
    track_time = sat.epoch;
    sat.arg_perigee = 360.0;
    prepare_elements(sat);
    EXPECT_EQ(p_axis_z, 0.0);
    const double wrapped[3] = {p_axis_x, p_axis_y, q_axis_z};
    sat.arg_perigee = 0.0;
    prepare_elements(sat);
    EXPECT_EQ(wrapped[0], p_axis_x);
    EXPECT_EQ(wrapped[1], p_axis_y);
    EXPECT_EQ(wrapped[2], q_axis_z);

    sat.arg_perigee = -10.0;
    prepare_elements(sat);
    const double below[2] = {p_axis_x, p_axis_z};
    sat.arg_perigee = 350.0;
    prepare_elements(sat);
    EXPECT_EQ(below[0], p_axis_x);
    EXPECT_EQ(below[1], p_axis_z);
}

TEST_F(OrbitModel, CircularOrbitTerms)
{
    SatElements sat = iss();
    sat.eccentricity = 0.0;
    track_time = sat.epoch;
    prepare_elements(sat);
    EXPECT_EQ(one_minus_e2, 1.0);
    EXPECT_EQ(sqrt_one_minus_e2, 1.0);
    locate_satellite(sat, LOCATE_HORIZON);
    EXPECT_EQ(ecc_anomaly, mean_anomaly);
    EXPECT_EQ(orbit_radius, semi_major_axis);
}

TEST_F(OrbitModel, SearchStepScale)
{
    SatElements sat = iss();
    place_station(45.0, 0.0, 0.0, 118);
    track_time = sat.epoch;
    prepare_elements(sat);
    const double relative = 1.0 - std::sqrt(std::cos(sat.inclination * k_deg) * std::cos(45.0 * k_deg)) / mean_motion_now;
    EXPECT_DOUBLE_EQ(search_step_scale, 1.0 / (relative * semi_major_axis * mean_motion_now * 360.0));
    // By hand for the ISS over 45 degrees: 1 - sqrt(cos 51.6424 cos 45) / n
    // = 0.95810, a = 6782.60 km, n = 15.54190 rev/day.
    EXPECT_NEAR(search_step_scale, 2.7524126e-08, 1e-14);

    // An equatorial orbit of one revolution a day over an equatorial
    // station: the relative motion vanishes, the step stays finite.
    place_station(0.0, 0.0, 0.0, 118);
    sat.inclination = 0.0;
    sat.mean_motion = 1.0;
    sat.decay = 0.0;
    prepare_elements(sat);
    EXPECT_TRUE(std::isfinite(search_step_scale));
    EXPECT_GT(search_step_scale, 0.0);
}

TEST_F(OrbitModel, NothingChangesWhileTrackingIsOff)
{
    SatElements sat = iss();
    locate_at(sat, sat.epoch + 0.3, LOCATE_FULL);
    const double before[6] = {mean_motion_now, p_axis_x, track_time, orbit_phase, elevation, horizon_dot};
    tracking_enabled = 0;
    sat.mean_motion = 3.0;
    time_step = 0.5;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_FULL);
    locate_satellite(sat, LOCATE_HORIZON);
    locate_satellite(sat, LOCATE_LOOK_ANGLES);
    const double after[6] = {mean_motion_now, p_axis_x, track_time, orbit_phase, elevation, horizon_dot};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(before[i], after[i]) << i;
    }
}

TEST_F(OrbitModel, LookAnglesOfPointedSatellite)
{
    // A satellite 10 degrees of arc from an equatorial station, at the
    // geostationary distance, to the north, east, south and west.
    struct Case {
        double lat;
        double east_lon;
        double azimuth;
    } cases[] = {{10.0, 0.0, 0.0}, {0.0, 10.0, 90.0}, {-10.0, 0.0, 180.0}, {0.0, -10.0, 270.0}};
    const double t = 100.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.azimuth);
        const SatElements sat = pointing_orbit(right_ascension_of(c.east_lon, t), c.lat, 1.0027, t);
        locate_at(sat, t, LOCATE_FULL);
        const double off = std::fmod(azimuth - c.azimuth + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(off, 0.0, 1e-6);
        EXPECT_GE(azimuth, 0.0);
        EXPECT_LT(azimuth, 360.0);
        EXPECT_GT(elevation, 60.0);
        EXPECT_GT(horizon_dot, 0.0);
    }
    const SatElements zenith = pointing_orbit(right_ascension_of(0.0, t), 0.0, 1.0027, t);
    locate_at(zenith, t, LOCATE_FULL);
    EXPECT_NEAR(elevation, 90.0, 1e-6);
    EXPECT_LE(elevation, 90.0);
    EXPECT_NEAR(slant_range, semi_major_axis - 6378.16, 1e-6);
}

TEST_F(OrbitModel, ModesShareTheRangeVector)
{
    const SatElements sat = iss();
    locate_at(sat, sat.epoch + 0.1, LOCATE_FULL);
    const double full_elevation = elevation;
    const double full_azimuth = azimuth;
    const double full_range = slant_range;

    // Mode 2 moves on and keeps the old look angles.
    time_step = 0.01;
    locate_satellite(sat, LOCATE_HORIZON);
    EXPECT_EQ(elevation, full_elevation);
    EXPECT_EQ(azimuth, full_azimuth);
    EXPECT_EQ(slant_range, full_range);
    const double moved[4] = {track_time, orbit_phase, orbit_count, horizon_dot};

    // Mode 0 gives the angles of the new range vector without moving.
    locate_satellite(sat, LOCATE_LOOK_ANGLES);
    EXPECT_EQ(track_time, moved[0]);
    EXPECT_EQ(orbit_phase, moved[1]);
    EXPECT_EQ(orbit_count, moved[2]);
    EXPECT_EQ(horizon_dot, moved[3]);
    const double look_elevation = elevation;
    EXPECT_NE(look_elevation, full_elevation);

    // Mode 1 with no step recomputes the same values; any other mode is 1.
    time_step = 0.0;
    locate_satellite(sat, LOCATE_FULL);
    EXPECT_EQ(track_time, moved[0]);
    EXPECT_EQ(elevation, look_elevation);
    locate_satellite(sat, 7);
    EXPECT_EQ(track_time, moved[0]);
    EXPECT_EQ(elevation, look_elevation);
    time_step = 0.01;
    locate_satellite(sat, 7);
    EXPECT_EQ(track_time, moved[0] + 0.01);
}

TEST_F(OrbitModel, PhaseAndRevolutionCount)
{
    SatElements sat = iss();
    sat.mean_anomaly_epoch = 360.0;
    locate_at(sat, sat.epoch, LOCATE_HORIZON);
    EXPECT_EQ(orbit_phase, 1.0);
    EXPECT_EQ(orbit_count, 1.0);
    EXPECT_EQ(mean_anomaly, 0.0);

    sat.mean_anomaly_epoch = 0.0;
    locate_at(sat, sat.epoch - 0.01, LOCATE_HORIZON);
    EXPECT_LT(orbit_phase, 0.0);
    EXPECT_EQ(orbit_count, -1.0);
    EXPECT_GE(mean_anomaly, 0.0);
    EXPECT_LT(mean_anomaly, 2.0 * M_PI);
    EXPECT_NEAR(mean_anomaly, (1.0 - sat.mean_motion * 0.01 + sat.decay * 1e-4) * 2.0 * M_PI, 1e-9);
}

TEST_F(OrbitModel, GeostationarySatelliteStandsStill)
{
    // Over 20 degrees west: at the zenith of an equatorial station at 20 W,
    // below the horizon of one at 110 W, and fixed over the earth for a day.
    const double t = 200.0;
    SatElements geo{};
    geo.epoch = t;
    geo.mean_motion = 1.002737909;
    geo.mean_anomaly_epoch = right_ascension_of(-20.0, t);

    place_station(0.0, 20.0, 0.0, 118);
    locate_at(geo, t, LOCATE_FULL);
    EXPECT_NEAR(elevation, 90.0, 1e-3);
    const double fixed[3] = {sat_pos_x, sat_pos_y, sat_pos_z};
    time_step = 1.0 / 24.0;
    for (int hour = 1; hour <= 24; ++hour) {
        locate_satellite(geo, LOCATE_FULL);
        EXPECT_NEAR(sat_pos_x, fixed[0], 1.0);
        EXPECT_NEAR(sat_pos_y, fixed[1], 1.0);
        EXPECT_NEAR(sat_pos_z, fixed[2], 1.0);
        EXPECT_GT(elevation, 89.9);
    }

    place_station(0.0, 110.0, 0.0, 118);
    locate_at(geo, t, LOCATE_FULL);
    EXPECT_LT(elevation, 0.0);
    EXPECT_LT(horizon_dot, 0.0);
}

TEST_F(OrbitModel, LowOrbitStaysWithinItsShell)
{
    const SatElements sat = iss();
    locate_at(sat, sat.epoch, LOCATE_FULL);
    const double a = semi_major_axis;
    const double e = sat.eccentricity;
    time_step = 30.0 / 86400.0;
    double highest_latitude = 0.0;
    for (int i = 0; i < 2880; ++i) {
        locate_satellite(sat, LOCATE_HORIZON);
        const double r = std::sqrt(sat_pos_x * sat_pos_x + sat_pos_y * sat_pos_y + sat_pos_z * sat_pos_z);
        EXPECT_NEAR(r, orbit_radius, 1e-6);
        EXPECT_GE(r, a * (1.0 - e) - 1e-6);
        EXPECT_LE(r, a * (1.0 + e) + 1e-6);
        highest_latitude = std::max(highest_latitude, std::fabs(std::asin(sat_pos_z / r)) / k_deg);
    }
    EXPECT_LE(highest_latitude, sat.inclination + 1e-9);
    EXPECT_GT(highest_latitude, sat.inclination - 0.1);
}

TEST_F(OrbitModel, KeplerSolvedForEccentricOrbit)
{
    SatElements sat = iss();
    sat.eccentricity = 0.74;
    sat.mean_motion = 2.0;
    for (double t : {0.0, 0.05, 0.13, 0.31, 0.49}) {
        locate_at(sat, sat.epoch + t, LOCATE_HORIZON);
        const double e_used = std::acos((1.0 - orbit_radius / semi_major_axis) / sat.eccentricity);
        const double e_signed = mean_anomaly > M_PI ? 2.0 * M_PI - e_used : e_used;
        EXPECT_NEAR(e_signed - sat.eccentricity * std::sin(e_signed), mean_anomaly, 1e-6) << t;
    }
}
