// The pass search: rise prediction by orbit geometry, then stepping on the
// horizon test and halving to half a degree of elevation.
#pragma once

#include "elements/satellites.h"
#include "search/search_state.h"

// Move track_time to a crossing of the station's horizon.
//
// Given:  s  the search, its elements prepared and located at track_time;
//            search_direction +1 a rise, -1 a set; track_time_saved (set search)
// Returned: track_time at the crossing; slant_range, azimuth and elevation
//           (0 to 0.5 degrees) there; time_step as before; coarse_search 0
//
// Notes:
// 1. A rise search from below the horizon runs predict_next_rise first; from
//    above it steps back to the rise of the pass in progress. A set search
//    from above steps forward, from below back to the last set.
// 2. Coarse steps of k_fine_arc degrees of motion relative to the turning
//    earth (k_rough_arc when the start is rough) on the sign of
//    horizon_dot, then steps halved each cycle until the elevation is
//    within k_crossing_precision degrees.
// 3. Every search ends. It gives up, with search_gave_up 1 and the state as
//    it stands, when a rise search passes k_schedule_span +
//    k_last_pass_reach days after search_span_start, when a backward rise
//    search lies more than max(k_rise_search_reach days,
//    k_search_reach_periods periods) before where its coarse stage began,
//    when a set search lies more than max(k_set_search_reach days,
//    k_search_reach_periods periods) after where its coarse stage began, or
//    when the halving takes more than k_refinement_cycles cycles or
//    k_refinement_steps steps (common/constants.h gives the values).
// 4. search_fell_back tells whether a set search went on from
//    track_time_saved.
void find_horizon_crossing(SearchWork& s);

// The earliest time a satellite's first rise search may reach back to.
//
// Given:  sat         the element record
//         start_time  the start of the schedule, day number
// Returned: start_time - max(1.5 days, 1.5 periods at start_time), the
//           limit of the backward search of note 3 of find_horizon_crossing
//
// Notes:
// 1. A pass in progress at the start rose no earlier than this. When it
//    lies before day 1.0, the pass may rise before the base year, where no
//    date can be written.
double earliest_rise_search(const SatElements& sat, double start_time);

// Jump track_time to shortly before the next rise, revolution by revolution.
//
// Given:  s  the search, its tracking state at track_time
// Returned: track_time about 50 km below the horizon plane before the rise,
//           revolution_start, revolution_done, coarse_search, start_predicted,
//           and the prepared elements and tracking state there
//
// Notes:
// 1. Each revolution is judged from the height of its perigee point above
//    the horizon plane at its start and one period later, then from an
//    estimate of its culmination; a candidate's start anomaly is refined by
//    at most 8 safeguarded Newton corrections toward -50 km.
// 2. A high eccentric orbit (e > 0.1, n < 10) whose perigee point comes near
//    the plane is not predicted: the search steps coarsely from track_time.
// 3. Nothing happens for search_direction 0 or -1. The scan gives up (with
//    search_gave_up 1) once track_time passes 4 days after search_span_start.
void predict_next_rise(SearchWork& s);

// Values of the last height evaluation: the station's unit vertical in
// inertial equatorial axes and along the perigee and the 90-degree axes.
struct HorizonVertical {
    double u_x;
    double u_y;
    double u_p;
    double u_q;
};

// Height of the satellite above the station's horizon plane at eccentric
// anomaly e_anomaly of the revolution, km.
//
// Given:  s           the search (eccentricity, prepared orbit, station)
//         e_anomaly   eccentric anomaly, radians (beyond 2 pi: next revolution)
//         tau0        the earth's turn from track_time back to the revolution's start, radians
//         lambda_now  right ascension of the station's meridian at track_time, radians
// Returned: *vertical the station's vertical at that time (see HorizonVertical)
double horizon_height(const SearchWork& s, double e_anomaly, double tau0, double lambda_now,
                      HorizonVertical* vertical);

// Move track_time to the middle of the next revolution (plus time_step),
// prepare the elements there and bring the phase and the sidereal angle up
// to date without computing a position.
void advance_revolution(SearchWork& s);

// The start of the revolution track_time lies in: the time at which the
// mean anomaly was 0, day number.
double revolution_start_here(const SearchWork& s);
