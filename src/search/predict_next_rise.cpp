#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

// The revolution being judged: its mean motion in radians per day, the
// earth's turn back to its start and the station meridian's right ascension
// at track_time.
struct Revolution {
    double w;
    double tau0;
    double lambda_now;
};

bool is_high_eccentric(SearchWork& s)
{
    return s.sat->eccentricity > k_eccentric_orbit && s.mean_motion_now < k_slow_mean_motion;
}

// Time of eccentric anomaly e_anomaly of the revolution (Kepler's equation).
double time_of_anomaly(SearchWork& s, const Revolution& rev, double e_anomaly)
{
    return s.revolution_start + (e_anomaly - s.sat->eccentricity * std::sin(e_anomaly)) / rev.w;
}

// Height of the perigee point above the horizon plane when the station's
// meridian stands at right ascension lambda.
double perigee_height(SearchWork& s, double lambda)
{
    return s.semi_major_axis * (1.0 - s.sat->eccentricity) *
               (s.place->station_cos_lat * std::cos(lambda) * s.p_axis_x + s.place->station_cos_lat * std::sin(lambda) * s.p_axis_y +
                s.place->station_sin_lat * s.p_axis_z) -
           s.place->station_radius;
}

// Outcome of judging one revolution.
enum class Judgement { none, candidate, high_eccentric };

// Judge the revolution set up in rev; on a candidate, *start is its start
// anomaly and coarse_search is 1 when the candidate is uncertain.
Judgement judge_revolution(SearchWork& s, const Revolution& rev, double* start)
{
    const double e = s.sat->eccentricity;
    const double n = s.mean_motion_now;
    const double lambda0 = rev.lambda_now + rev.tau0;
    const double lambda1 = rev.lambda_now + rev.tau0 + k_earth_turn_rate / n;
    const double h0 = perigee_height(s, lambda0);
    const double h1 = perigee_height(s, lambda1);
    const double mean_x = s.place->station_cos_lat * (std::cos(lambda0) + std::cos(lambda1)) / 2.0;
    const double mean_y = s.place->station_cos_lat * (std::sin(lambda0) + std::sin(lambda1)) / 2.0;
    const double mean_p = mean_x * s.p_axis_x + mean_y * s.p_axis_y + s.place->station_sin_lat * s.p_axis_z;
    const double mean_q = mean_x * s.q_axis_x + mean_y * s.q_axis_y + s.place->station_sin_lat * s.q_axis_z;

    s.start_predicted = 0;
    if (is_high_eccentric(s) && (h0 > k_eccentric_start_height || h1 > k_eccentric_next_height)) {
        return Judgement::high_eccentric;
    }

    // The perigee point passes through the horizon plane in this revolution.
    if (h0 * h1 < 0.0) {
        if (h1 <= k_perigee_reject_height) {
            return Judgement::none;
        }
        if (h1 < 0.0) {
            s.coarse_search = 1;
        }
        *start = k_perigee_start * k_two_pi;
        return Judgement::candidate;
    }

    // Culmination estimate with the station's vertical fixed at its mean.
    double top = std::atan2(s.sqrt_one_minus_e2 * mean_q, mean_p);
    if (top < 0.0) {
        top = top + k_two_pi;
    }
    HorizonVertical u{};
    double h = horizon_height(s, top, rev.tau0, rev.lambda_now, &u);
    if (h < k_culmination_height) {
        top = top + k_pi - k_two_pi * std::floor(top / k_two_pi + 0.5);
        h = horizon_height(s, top, rev.tau0, rev.lambda_now, &u);
    }
    if (h > k_culmination_height) {
        if (h < 0.0) {
            s.coarse_search = 1;
        }
        // The rising end of the arc above the plane, with the vertical of
        // the last evaluation held fixed.
        double e_m = std::atan2(s.sqrt_one_minus_e2 * u.u_q, u.u_p);
        if (e_m < 0.0) {
            e_m = e_m + k_two_pi;
        }
        const double k = std::sqrt(u.u_p * u.u_p + s.one_minus_e2 * u.u_q * u.u_q);
        double gamma = (e * u.u_p * s.semi_major_axis + s.place->station_radius) / (s.semi_major_axis * k);
        if (std::fabs(gamma) > 1.0) {
            gamma = gamma > 0.0 ? 1.0 : -1.0;
            if (e_m > 0.0) {
                *start = e_m;
                return Judgement::candidate;
            }
        }
        *start = e_m - std::fabs(std::acos(gamma));
        if (*start < 0.0) {
            *start = *start + k_two_pi;
        }
        return Judgement::candidate;
    }

    // Fallback: the perigee point comes up toward the plane.
    if (h1 > k_perigee_reject_height || h0 / h1 > k_depth_ratio) {
        s.coarse_search = 1;
        *start = k_perigee_start * k_two_pi;
        return Judgement::candidate;
    }
    return Judgement::none;
}

// Slope of the height with respect to E: the satellite's motion along its
// orbit and the turn of the station's vertical while E advances.
double height_slope(SearchWork& s, double e_anomaly, const HorizonVertical& u)
{
    const double e = s.sat->eccentricity;
    const double a = s.semi_major_axis;
    const double sin_e = std::sin(e_anomaly);
    const double cos_e = std::cos(e_anomaly);
    return a * (s.sqrt_one_minus_e2 * cos_e * u.u_q - sin_e * u.u_p) +
           a *
               ((cos_e - e) * (u.u_x * s.p_axis_y - u.u_y * s.p_axis_x) +
                s.sqrt_one_minus_e2 * sin_e * (u.u_x * s.q_axis_y - u.u_y * s.q_axis_x)) *
               k_sidereal_rate * (1.0 - e * cos_e) / s.mean_motion_now;
}

// Newton refinement of the start anomaly toward -50 km on the rising side.
// Returns true when the prediction is to start over from the next revolution.
bool refine_start(SearchWork& s, const Revolution& rev, double* e_anomaly)
{
    double e_now = *e_anomaly;
    s.track_time = time_of_anomaly(s, rev, e_now);
    prepare_elements(s);
    s.time_step = 0.0;
    locate_satellite(s, LOCATE_FULL);

    double tol = k_newton_step_limit;
    const double lim = is_high_eccentric(s) ? k_rise_window_height_eccentric : k_rise_window_height;
    HorizonVertical u{};
    double h = horizon_height(s, e_now, rev.tau0, rev.lambda_now, &u);
    if (h < k_low_start_height) {
        tol = k_newton_step_limit_low;
    }

    bool start_over = false;
    int count = 0;
    for (;;) {
        if (std::fabs(h - k_rise_target_height) < lim) {
            s.revolution_done = 1;
            s.start_predicted = 1;
            break;
        }
        double slope = height_slope(s, e_now, u);
        count = count + 1;
        const bool ended = count > k_newton_corrections;
        if (ended) {
            s.revolution_done = 0;
            s.coarse_search = 1;
            s.start_predicted = 1;
        }
        if (s.coarse_search == 1 && e_now > k_rise_window * k_two_pi) {
            s.revolution_done = 0;
            s.coarse_search = 0;
            start_over = true;
            break;
        }
        if (ended) {
            break;
        }
        if (std::fabs(slope) < k_least_slope) {
            slope = slope > 0.0 ? k_least_slope : -k_least_slope;
        }
        double step = -(h - k_rise_target_height) / slope;
        if (std::fabs(step) > tol) {
            step = step < 0.0 ? -tol : tol;
        }
        if ((h - k_rise_target_height) * step > 0.0) {
            step = -step;
        }
        if (std::fabs(slope) < std::fabs(h)) {
            step = step < 0.0 ? -k_newton_fixed_step : k_newton_fixed_step;
        }
        e_now = e_now + step;
        h = horizon_height(s, e_now, rev.tau0, rev.lambda_now, &u);
    }
    *e_anomaly = e_now;
    return start_over;
}

} // namespace

void predict_next_rise(SearchWork& s)
{
    if (s.search_direction <= 0) {
        return;
    }
    for (;;) {
        s.coarse_search = 0;

        Revolution rev{};
        double e_anomaly = 0.0;
        for (;;) {
            if (s.revolution_done == 1) {
                advance_revolution(s);
            }
            rev.w = s.mean_motion_now * k_two_pi;
            s.revolution_start = revolution_start_here(s);
            rev.lambda_now = s.gmst_angle - s.place->station_lon * k_deg_to_rad;
            // The scan looks no further than the last pass a schedule can list.
            if (s.track_time > s.search_span_start + (k_schedule_span + k_last_pass_reach)) {
                s.search_gave_up = 1;
                return;
            }
            rev.tau0 = (s.revolution_start - s.track_time) * k_earth_turn_rate;

            const Judgement judged = judge_revolution(s, rev, &e_anomaly);
            if (judged == Judgement::high_eccentric) {
                s.revolution_done = 0;
                s.coarse_search = 1;
                s.start_predicted = 1;
                prepare_elements(s);
                s.time_step = 0.0;
                locate_satellite(s, LOCATE_FULL);
                return;
            }
            if (judged == Judgement::candidate) {
                break;
            }
            s.revolution_done = 1;
        }

        const bool start_over = refine_start(s, rev, &e_anomaly);

        s.track_time = time_of_anomaly(s, rev, e_anomaly);
        if (e_anomaly > k_rise_window * k_two_pi) {
            // The time lies in the next revolution; its start follows it.
            s.revolution_start = s.revolution_start + 1.0 / s.mean_motion_now;
            s.revolution_done = 0;
            s.coarse_search = 1;
        }
        prepare_elements(s);
        s.time_step = 0.0;
        locate_satellite(s, LOCATE_FULL);
        if (!start_over) {
            return;
        }
    }
}
