// Element preparation and the satellite's position and look angles.
#include <gtest/gtest.h>

#include <cmath>

#include "orbit/orbit.h"
#include "schedule_support.h"
#include "station/station.h"
#include "test_support.h"

namespace {

// The station the tests look from: each test places it.
StationState station{};

constexpr double k_deg = M_PI / 180.0;

// The tracker the tests step.
Tracker track;

// The tracker aimed at sat (which the tests change between calls) from the
// station as it stands now.
Tracker& on(const SatElements& sat)
{
    const Tracker aimed = tracker_of(sat, station);
    track.sat = aimed.sat;
    track.place = aimed.place;
    track.gmst_at_base = aimed.gmst_at_base;
    return track;
}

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
    const double v = t * 1.002737909 + tracker_of(SatElements{}, station).gmst_at_base;
    return (v - std::floor(v)) * 360.0 + east_lon;
}

void locate_at(const SatElements& sat, double t, LocateMode mode)
{
    track.track_time = t;
    track.time_step = 0.0;
    prepare_elements(on(sat));
    locate_satellite(on(sat), mode);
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
    const double cos_w = track.p_axis_x * std::cos(raan_deg * k_deg) + track.p_axis_y * std::sin(raan_deg * k_deg);
    const double w = std::atan2(track.p_axis_z / std::sin(incl_deg * k_deg), cos_w) / k_deg;
    return w < 0.0 ? w + 360.0 : w;
}

// Right ascension of the node (degrees) from the prepared axes: the orbit
// normal p x q is (sin node sin i, -cos node sin i, cos i).
double node_from_axes()
{
    const double normal_x = track.p_axis_y * track.q_axis_z - track.p_axis_z * track.q_axis_y;
    const double normal_y = track.p_axis_z * track.q_axis_x - track.p_axis_x * track.q_axis_z;
    const double node = std::atan2(normal_x, -normal_y) / k_deg;
    return node < 0.0 ? node + 360.0 : node;
}

class OrbitModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        track = Tracker{};
        station = place_station(0.0, 0.0, 0.0, 118);
    }
};

} // namespace

TEST_F(OrbitModel, PreparationAtEpoch)
{
    SatElements sat = iss();
    track.track_time = sat.epoch;
    prepare_elements(on(sat));
    EXPECT_EQ(track.mean_motion_now, sat.mean_motion);
    EXPECT_EQ(track.epoch_phase, sat.mean_anomaly_epoch / 360.0);
    EXPECT_NEAR(perigee_from_axes(sat.raan, sat.inclination), sat.arg_perigee, 1e-9);
    // The orbit normal p x q = (sin node sin i, -cos node sin i, cos i).
    const double normal_x = track.p_axis_y * track.q_axis_z - track.p_axis_z * track.q_axis_y;
    const double normal_y = track.p_axis_z * track.q_axis_x - track.p_axis_x * track.q_axis_z;
    EXPECT_NEAR(std::atan2(normal_x, -normal_y) / k_deg, sat.raan, 1e-9);
    EXPECT_NEAR(std::acos(track.p_axis_x * track.q_axis_y - track.p_axis_y * track.q_axis_x) / k_deg, sat.inclination, 1e-9);
    EXPECT_EQ(track.one_minus_e2, 1.0 - sat.eccentricity * sat.eccentricity);
    EXPECT_EQ(track.sqrt_one_minus_e2, std::sqrt(track.one_minus_e2));
}

TEST_F(OrbitModel, MeanMotionFollowsDecay)
{
    SatElements sat = iss();
    track.track_time = sat.epoch + 10.0;
    prepare_elements(on(sat));
    EXPECT_EQ(track.mean_motion_now, sat.mean_motion + 2.0 * sat.decay * 10.0);
    EXPECT_NEAR(track.mean_motion_now, 15.5423164, 1e-12); // 15.5419008 + 2 x 0.00002078 x 10
    sat.decay = 0.0;
    prepare_elements(on(sat));
    EXPECT_EQ(track.mean_motion_now, sat.mean_motion);
}

TEST_F(OrbitModel, SemiMajorAxisFromKeplersLaw)
{
    SatElements sat = iss();
    sat.decay = 0.0;
    track.track_time = sat.epoch;
    sat.mean_motion = 1.0027;
    prepare_elements(on(sat));
    EXPECT_NEAR(track.semi_major_axis, 42164.0, 5.0);
    sat.mean_motion = 15.5;
    prepare_elements(on(sat));
    EXPECT_GT(track.semi_major_axis - 6378.15, 200.0);
    EXPECT_LT(track.semi_major_axis - 6378.15, 500.0);
    // The ISS of January 2018: a = (7.5369793e13 / 15.5419008^2)^(1/3).
    sat.mean_motion = 15.54190080;
    prepare_elements(on(sat));
    EXPECT_NEAR(track.semi_major_axis, 6782.6023, 1e-3);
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
    track.track_time = sat.epoch + 7.0;
    sat.inclination = 90.0;
    prepare_elements(on(sat));
    EXPECT_NEAR(node_from_axes(), sat.raan, 1e-9);
    for (const double critical : {63.4349488, 180.0 - 63.4349488}) {
        sat.inclination = critical;
        prepare_elements(on(sat));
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
    track.track_time = noaa.epoch + 7.0;
    prepare_elements(on(noaa));
    EXPECT_NEAR((node_from_axes() - noaa.raan) / 7.0, 360.0 / 365.2422, 0.02);

    sat = iss();
    sat.decay = 0.0;
    track.track_time = sat.epoch + 1.0;
    prepare_elements(on(sat));
    EXPECT_NEAR(node_from_axes(), sat.raan - 4.9792, 2e-3);
    EXPECT_NEAR(perigee_from_axes(sat.raan - 4.9792, sat.inclination), sat.arg_perigee + 3.7130, 2e-4);
}

TEST_F(OrbitModel, PerigeeReducedIntoOneTurn)
{
    SatElements sat = iss();
    track.track_time = sat.epoch;
    sat.arg_perigee = 360.0;
    prepare_elements(on(sat));
    EXPECT_EQ(track.p_axis_z, 0.0);
    const double wrapped[3] = {track.p_axis_x, track.p_axis_y, track.q_axis_z};
    sat.arg_perigee = 0.0;
    prepare_elements(on(sat));
    EXPECT_EQ(wrapped[0], track.p_axis_x);
    EXPECT_EQ(wrapped[1], track.p_axis_y);
    EXPECT_EQ(wrapped[2], track.q_axis_z);

    sat.arg_perigee = -10.0;
    prepare_elements(on(sat));
    const double below[2] = {track.p_axis_x, track.p_axis_z};
    sat.arg_perigee = 350.0;
    prepare_elements(on(sat));
    EXPECT_EQ(below[0], track.p_axis_x);
    EXPECT_EQ(below[1], track.p_axis_z);
}

TEST_F(OrbitModel, CircularOrbitTerms)
{
    SatElements sat = iss();
    sat.eccentricity = 0.0;
    track.track_time = sat.epoch;
    prepare_elements(on(sat));
    EXPECT_EQ(track.one_minus_e2, 1.0);
    EXPECT_EQ(track.sqrt_one_minus_e2, 1.0);
    locate_satellite(on(sat), LOCATE_HORIZON);
    EXPECT_EQ(track.ecc_anomaly, track.mean_anomaly);
    EXPECT_EQ(track.orbit_radius, track.semi_major_axis);
}

TEST_F(OrbitModel, SearchStepScale)
{
    SatElements sat = iss();
    station = place_station(45.0, 0.0, 0.0, 118);
    track.track_time = sat.epoch;
    prepare_elements(on(sat));
    const double relative = 1.0 - std::sqrt(std::cos(sat.inclination * k_deg) * std::cos(45.0 * k_deg)) / track.mean_motion_now;
    EXPECT_DOUBLE_EQ(track.search_step_scale, 1.0 / (relative * track.semi_major_axis * track.mean_motion_now * 360.0));
    // By hand for the ISS over 45 degrees: 1 - sqrt(cos 51.6424 cos 45) / n
    // = 0.95810, a = 6782.60 km, n = 15.54190 rev/day.
    EXPECT_NEAR(track.search_step_scale, 2.7524126e-08, 1e-14);

    // An equatorial orbit of one revolution a day over an equatorial
    // station: the relative motion vanishes, the step stays finite.
    station = place_station(0.0, 0.0, 0.0, 118);
    sat.inclination = 0.0;
    sat.mean_motion = 1.0;
    sat.decay = 0.0;
    prepare_elements(on(sat));
    EXPECT_TRUE(std::isfinite(track.search_step_scale));
    EXPECT_GT(track.search_step_scale, 0.0);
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
        const double off = std::fmod(track.azimuth - c.azimuth + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(off, 0.0, 1e-6);
        EXPECT_GE(track.azimuth, 0.0);
        EXPECT_LT(track.azimuth, 360.0);
        EXPECT_GT(track.elevation, 60.0);
        EXPECT_GT(track.horizon_dot, 0.0);
    }
    const SatElements zenith = pointing_orbit(right_ascension_of(0.0, t), 0.0, 1.0027, t);
    locate_at(zenith, t, LOCATE_FULL);
    EXPECT_NEAR(track.elevation, 90.0, 1e-6);
    EXPECT_LE(track.elevation, 90.0);
    EXPECT_NEAR(track.slant_range, track.semi_major_axis - 6378.16, 1e-6);
}

TEST_F(OrbitModel, ModesShareTheRangeVector)
{
    const SatElements sat = iss();
    locate_at(sat, sat.epoch + 0.1, LOCATE_FULL);
    const double full_elevation = track.elevation;
    const double full_azimuth = track.azimuth;
    const double full_range = track.slant_range;

    // Mode 2 moves on and keeps the old look angles.
    track.time_step = 0.01;
    locate_satellite(on(sat), LOCATE_HORIZON);
    EXPECT_EQ(track.elevation, full_elevation);
    EXPECT_EQ(track.azimuth, full_azimuth);
    EXPECT_EQ(track.slant_range, full_range);
    const double moved[4] = {track.track_time, track.orbit_phase, track.orbit_count, track.horizon_dot};

    // Mode 0 gives the angles of the new range vector without moving.
    locate_satellite(on(sat), LOCATE_LOOK_ANGLES);
    EXPECT_EQ(track.track_time, moved[0]);
    EXPECT_EQ(track.orbit_phase, moved[1]);
    EXPECT_EQ(track.orbit_count, moved[2]);
    EXPECT_EQ(track.horizon_dot, moved[3]);
    const double look_elevation = track.elevation;
    EXPECT_NE(look_elevation, full_elevation);

    // Mode 1 with no step recomputes the same values; any other mode is 1.
    track.time_step = 0.0;
    locate_satellite(on(sat), LOCATE_FULL);
    EXPECT_EQ(track.track_time, moved[0]);
    EXPECT_EQ(track.elevation, look_elevation);
    locate_satellite(on(sat), static_cast<LocateMode>(7));
    EXPECT_EQ(track.track_time, moved[0]);
    EXPECT_EQ(track.elevation, look_elevation);
    track.time_step = 0.01;
    locate_satellite(on(sat), static_cast<LocateMode>(7));
    EXPECT_EQ(track.track_time, moved[0] + 0.01);
}

TEST_F(OrbitModel, PhaseAndRevolutionCount)
{
    SatElements sat = iss();
    sat.mean_anomaly_epoch = 360.0;
    locate_at(sat, sat.epoch, LOCATE_HORIZON);
    EXPECT_EQ(track.orbit_phase, 1.0);
    EXPECT_EQ(track.orbit_count, 1.0);
    EXPECT_EQ(track.mean_anomaly, 0.0);

    sat.mean_anomaly_epoch = 0.0;
    locate_at(sat, sat.epoch - 0.01, LOCATE_HORIZON);
    EXPECT_LT(track.orbit_phase, 0.0);
    EXPECT_EQ(track.orbit_count, -1.0);
    EXPECT_GE(track.mean_anomaly, 0.0);
    EXPECT_LT(track.mean_anomaly, 2.0 * M_PI);
    EXPECT_NEAR(track.mean_anomaly, (1.0 - sat.mean_motion * 0.01 + sat.decay * 1e-4) * 2.0 * M_PI, 1e-9);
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

    station = place_station(0.0, 20.0, 0.0, 118);
    locate_at(geo, t, LOCATE_FULL);
    EXPECT_NEAR(track.elevation, 90.0, 1e-3);
    const double fixed[3] = {track.sat_pos_x, track.sat_pos_y, track.sat_pos_z};
    track.time_step = 1.0 / 24.0;
    for (int hour = 1; hour <= 24; ++hour) {
        locate_satellite(on(geo), LOCATE_FULL);
        EXPECT_NEAR(track.sat_pos_x, fixed[0], 1.0);
        EXPECT_NEAR(track.sat_pos_y, fixed[1], 1.0);
        EXPECT_NEAR(track.sat_pos_z, fixed[2], 1.0);
        EXPECT_GT(track.elevation, 89.9);
    }

    station = place_station(0.0, 110.0, 0.0, 118);
    locate_at(geo, t, LOCATE_FULL);
    EXPECT_LT(track.elevation, 0.0);
    EXPECT_LT(track.horizon_dot, 0.0);
}

TEST_F(OrbitModel, LowOrbitStaysWithinItsShell)
{
    const SatElements sat = iss();
    locate_at(sat, sat.epoch, LOCATE_FULL);
    const double a = track.semi_major_axis;
    const double e = sat.eccentricity;
    track.time_step = 30.0 / 86400.0;
    double highest_latitude = 0.0;
    for (int i = 0; i < 2880; ++i) {
        locate_satellite(on(sat), LOCATE_HORIZON);
        const double r = std::sqrt(track.sat_pos_x * track.sat_pos_x + track.sat_pos_y * track.sat_pos_y + track.sat_pos_z * track.sat_pos_z);
        EXPECT_NEAR(r, track.orbit_radius, 1e-6);
        EXPECT_GE(r, a * (1.0 - e) - 1e-6);
        EXPECT_LE(r, a * (1.0 + e) + 1e-6);
        highest_latitude = std::max(highest_latitude, std::fabs(std::asin(track.sat_pos_z / r)) / k_deg);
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
        const double e_used = std::acos((1.0 - track.orbit_radius / track.semi_major_axis) / sat.eccentricity);
        const double e_signed = track.mean_anomaly > M_PI ? 2.0 * M_PI - e_used : e_used;
        EXPECT_NEAR(e_signed - sat.eccentricity * std::sin(e_signed), track.mean_anomaly, 1e-6) << t;
    }
}
