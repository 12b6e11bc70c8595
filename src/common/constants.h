// Every fixed number of the system, named once, in its own units.
//
// Notes:
// 1. The values are those the computations have always used, digit for
//    digit; some round figures are kept on purpose where a more exact value
//    would change the results (two earth radii, the 2 pi of the sidereal
//    angle).
// 2. pi is the double atan(1.0) x 4.0 gives; 2 pi, the degree and the
//    earth's turn per day follow from it by one rounded operation each.
#pragma once

#include <cstdint>

#include <cstddef>

// ---- Earth and orbit model ----

// Earth radius for the station's distance used by the rise predictor and for
// the J2 drift of node and perigee, km.
inline constexpr double k_earth_radius = 6378.15;
// Earth radius for the station's earth-fixed position and the DX distances,
// km (kept apart from k_earth_radius: both figures are part of the results).
inline constexpr double k_earth_radius_position = 6378.16;
// Twice k_earth_radius_position, as written for the coverage width, km.
inline constexpr double k_earth_diameter = 12756.32;
// Flattening of the earth.
inline constexpr double k_flattening = 0.0033528919;
// Kepler's third law: a^3 n^2, km^3 rev^2 / day^2.
inline constexpr double k_kepler_constant = 7.5369793e13;
// The double nearest 1/3, the power that takes a^3 to a.
inline constexpr double k_one_third = 0.3333333333333333;
// J2 drift rate of a circular orbit at the earth's radius, degrees per day.
inline constexpr double k_j2_rate = 9.95;
// Revolutions the earth turns against the stars in one day of UT.
inline constexpr double k_sidereal_rate = 1.002737909;
// pi: the double nearest it, which is atan(1.0) x 4.0.
inline constexpr double k_pi = 3.141592653589793;
// 2 pi.
inline constexpr double k_two_pi = k_pi * 2.0;
// Radians per degree.
inline constexpr double k_deg_to_rad = k_pi / 180.0;
// Radians the earth turns against the stars in one day of UT.
inline constexpr double k_earth_turn_rate = k_two_pi * k_sidereal_rate;
// 2 pi as the sidereal angle is written, a literal of 12 figures kept on
// purpose (it is not k_two_pi).
inline constexpr double k_sidereal_turn = 6.28318530718;
// Seconds in a day: a count of whole seconds, and the same for day numbers.
inline constexpr std::int64_t k_whole_seconds_per_day = 86400;
inline constexpr double k_seconds_per_day = static_cast<double>(k_whole_seconds_per_day);
// The speed of light, km/s.
inline constexpr double k_light_speed = 299792.458;
// Residual at which Newton's method on Kepler's equation stops, radians.
inline constexpr double k_kepler_tolerance = 5e-07;
// Newton iterations allowed for Kepler's equation. For 0 <= e < 1 the
// iteration settles in a handful of steps; the bound only keeps a
// pathological case from hanging the run.
inline constexpr int k_kepler_iterations = 50;
// Smallest magnitude allowed for 1 - sqrt|cos i cos phi| / n in the search
// step scale. It vanishes for a mean motion of at most one revolution a day
// whose orbit turns with the station, and is small for slow orbits near that
// motion (geostationary, high elliptic); the step of an arc would then span
// days and step over whole passes. With the floor a step is never longer
// than twice the time the satellite takes for that arc of its own orbit. It
// only holds orbits slower than two revolutions a day: faster ones have
// 1 - sqrt|cos i cos phi| / n above 0.5 anyway.
inline constexpr double k_least_relative_motion = 0.5;

// ---- Elements the model can carry ----

// Semi-major axis beyond which an orbit leaves the earth's sphere of
// influence, km.
inline constexpr double k_sphere_of_influence = 1.5e6;
// Revolutions beyond which the phase keeps no fraction worth the name: the
// satellite would stand still at one point of its orbit.
inline constexpr double k_largest_phase = 1e9;

// ---- Time scale and dates ----

// The largest year a base year may be written as.
inline constexpr double k_largest_written_year = 9999.0;
// Two-digit years below this are 20xx, from it on 19xx; a base year written
// below it is 2000 plus it.
inline constexpr int k_year_pivot = 57;
// Days of a Julian year.
inline constexpr double k_julian_year = 365.25;
// Days of a Julian century.
inline constexpr double k_julian_century = 36525.0;
// J2000.0 on the day count JD - 1720994.5.
inline constexpr double k_j2000_day = 730550.5;
// Greenwich mean sidereal time at 0h UT (IAU 1982) in revolutions:
// k_gmst_0 + k_gmst_1 T + k_gmst_2 T^2 + k_gmst_3 T^3, T in Julian centuries
// from J2000.0.
inline constexpr double k_gmst_0 = 0.279057273;
inline constexpr double k_gmst_1 = 100.002139;
inline constexpr double k_gmst_2 = 1.07759259e-06;
inline constexpr double k_gmst_3 = -7.1759259e-11;
// Added to the fraction of a day before the time of day is cut into hours,
// minutes and seconds, day (0.0432 s).
inline constexpr double k_time_of_day_nudge = 5e-07;
// Day numbers beyond this have no calendar date worth printing.
inline constexpr double k_largest_day_number = 1e15;

// ---- The input files ----

// The most bytes a station file and an element file can hold: far above
// any real one, a guard against reading a device or a wrong file whole.
inline constexpr std::size_t k_station_file_limit = 1024 * 1024;
inline constexpr std::size_t k_element_file_limit = 16 * 1024 * 1024;
// The most bytes of a station's optional files, frequencies and horizon.
inline constexpr std::size_t k_optional_file_limit = 1024 * 1024;
// The most bytes a schedule file read back can hold: 14 satellites' three
// days take some kilobytes.
inline constexpr std::size_t k_schedule_file_limit = 16 * 1024 * 1024;
// The most bytes a file of element sets can hold, for the converter.
inline constexpr std::size_t k_element_set_file_limit = 64 * 1024 * 1024;
// The most bytes of a refresh's journal, its lists and its configuration
// files (satellites, refresh.url, orbisky.options, its state).
inline constexpr std::size_t k_journal_limit = 1024 * 1024;

// The station values any place on or near the earth has: latitude and
// longitude, degrees (a longitude may be written east negative past -180),
// and height, m, from below the Dead Sea shore to the edge of space.
inline constexpr double k_largest_latitude = 90.0;
inline constexpr double k_largest_longitude = 360.0;
inline constexpr double k_lowest_station = -1000.0;
inline constexpr double k_highest_station = 100000.0;

// ---- The age of elements ----

// Elements older than this, days, or with an epoch more than
// k_newest_elements days after the time they are used at, are warned
// about: their passes drift from where the satellite is.
inline constexpr double k_oldest_elements = 14.0;
inline constexpr double k_newest_elements = 3.0;
// An age within this many days of a whole number of years suggests element
// sets converted on another base year than the station file's, days.
inline constexpr double k_year_shift_tolerance = 14.0;

// ---- The schedule ----

// Span of the schedule after the clock reading, days.
inline constexpr double k_schedule_span = 3.0;
// How far before the clock reading the rise of a pass in progress may lie,
// days.
inline constexpr double k_pass_in_progress_limit = 1.0;
// Mean motion below which a satellite is slow, rev/day.
inline constexpr double k_slow_mean_motion = 10.0;
// Eccentricity above which a slow satellite's MAX moment is its apogee.
inline constexpr double k_eccentric_orbit = 0.1;
// Step into the pass before the set search, slow and fast satellites, days.
inline constexpr double k_step_into_slow_pass = 0.01;
inline constexpr double k_step_into_fast_pass = 0.001;
// Set put after the rise when the set search ends before it: 15 s, in days.
inline constexpr double k_set_after_rise = 0.00017361111111111112;
// Step after each pass before the next rise search: 15 minutes, in days.
inline constexpr double k_step_after_pass = 0.010416666666666666;
// How far after a set the satellite must be lower, to show that a set
// search which fell back to the rise still ended at a set: 10 s, in days.
inline constexpr double k_set_probe_step = 10.0 / 86400.0;

// ---- The pass search ----

// Coarse arcs of motion relative to the turning earth, degrees: from a sure
// prediction, and from a rough start.
inline constexpr double k_fine_arc = 4.0;
inline constexpr double k_rough_arc = 15.0;
// Elevation within which a crossing is found, degrees.
inline constexpr double k_crossing_precision = 0.5;
// Revolutions past the revolution's start after which a rise search
// predicts again.
inline constexpr double k_rise_window = 1.2;
// Revolutions before the revolution's start at which a set search falls
// back to its saved time.
inline constexpr double k_set_fallback = 0.1;
// Halving cycles and steps a refinement may take before the search gives
// up: a crossing is normally found in a dozen cycles of a few steps.
inline constexpr int k_refinement_cycles = 100;
inline constexpr long k_refinement_steps = 100000;
// How far after the span a rise may still be searched: a day for the last
// pass, days.
inline constexpr double k_last_pass_reach = 1.0;
// How far a backward rise search and a forward set search may run from
// where their coarse stage began: at least these days, and 1.5 periods.
inline constexpr double k_rise_search_reach = 1.5;
inline constexpr double k_set_search_reach = 1.0;
inline constexpr double k_search_reach_periods = 1.5;

// ---- The rise predictor ----

// Where the advance to the next revolution lands, periods after the start of
// the present one: the middle of the next.
inline constexpr double k_next_revolution_middle = 1.5;
// A high eccentric orbit is stepped, not predicted, when its perigee point
// lies above these heights at the revolution's start or one period later, km.
inline constexpr double k_eccentric_start_height = -900.0;
inline constexpr double k_eccentric_next_height = -200.0;
// A perigee crossing whose perigee point lies this deep or deeper one period
// later holds no candidate; above it the fallback takes a revolution, km.
inline constexpr double k_perigee_reject_height = -500.0;
// Culmination estimates above this height hold a candidate, km.
inline constexpr double k_culmination_height = -850.0;
// Start anomaly for a perigee crossing and the fallback, revolutions.
inline constexpr double k_perigee_start = 0.8;
// Fallback: the perigee point less than a quarter as deep one period later.
inline constexpr double k_depth_ratio = 4.0;
// The Newton refinement: the height sought below the horizon plane, km; the
// windows around it, km; the step limits, radians, the tighter below
// k_low_start_height km; the fixed step where the slope is small; the
// smallest slope, km per radian; the corrections allowed.
inline constexpr double k_rise_target_height = -50.0;
inline constexpr double k_rise_window_height = 5.0;
inline constexpr double k_rise_window_height_eccentric = 50.0;
inline constexpr double k_newton_step_limit = 0.4;
inline constexpr double k_newton_step_limit_low = 0.2;
inline constexpr double k_low_start_height = 100.0;
inline constexpr double k_newton_fixed_step = 0.8;
inline constexpr double k_least_slope = 1.0;
inline constexpr int k_newton_corrections = 8;

// Dates carry two-digit years: a year is read as the one within this many
// years after the base year's start (the schedule refuses a clock this far
// from its base year).
inline constexpr int k_two_digit_year_window = 50;
