#include <cmath>
#include <limits>

#include "common/constants.h"
#include "gap_proof/gap_parts.h"
#include "gap_proof/rough_angle.h"

namespace gap_proof {

// Point 6 of the argument (gap_proof.h).
PlaneView plane_view(const Height& look, const Fixed& fixed, const OrbitAxes& axes)
{
    const double ux = fixed.ux;
    const double uy = fixed.uy;
    PlaneView v{};
    v.ix = ux * look.gmst_cos - uy * look.gmst_sin;
    v.iy = ux * look.gmst_sin + uy * look.gmst_cos;
    v.iz = fixed.uz;
    v.wx = axes.p_y * axes.q_z - axes.p_z * axes.q_y;
    v.wy = axes.p_z * axes.q_x - axes.p_x * axes.q_z;
    v.wz = axes.p_x * axes.q_y - axes.p_y * axes.q_x;
    v.sin_beta = v.ix * v.wx + v.iy * v.wy + v.iz * v.wz;
    v.r_station = fixed.r_station;
    return v;
}

// Point 6 of the argument (gap_proof.h).
double far_from_the_plane(const PlaneView& view, double farthest, const Bounds& bounds)
{
    const double reach = (view.r_station - bounds.margin) / farthest;
    if (!(reach > 0.0 && reach < 1.0)) {
        return 0.0;
    }
    const double band = std::sqrt(1.0 - reach * reach) + bounds.plane_age;
    if (!(std::fabs(view.sin_beta) > band)) {
        return 0.0;
    }
    const double a = std::sqrt(view.ix * view.ix + view.iy * view.iy) * std::sqrt(view.wx * view.wx + view.wy * view.wy);
    const double b = view.iz * view.wz;
    // The edge of the band that sin beta meets first, as a cosine of u.
    const double edge = ((view.sin_beta > 0.0 ? band : -band) - b) / a;
    if (!(std::fabs(edge) < 1.0)) {
        return std::numeric_limits<double>::infinity();
    }
    const double u = std::atan2(view.iy * view.wx - view.ix * view.wy, view.ix * view.wx + view.iy * view.wy);
    const double edge_angle = std::acos(edge);
    // Above the band u lies within (-edge_angle, edge_angle) and leaves it
    // at edge_angle; below it within (edge_angle, 2 pi - edge_angle).
    const double to_go = view.sin_beta > 0.0 ? edge_angle - u : k_two_pi - edge_angle - (u < 0.0 ? u + k_two_pi : u);
    return std::fmax(0.0, to_go) / bounds.plane_spin;
}

// Point 7 of the argument (gap_proof.h).
OutOfWindow out_of_the_window(const PlaneView& view, const Height& look, double farthest, double slowest,
                              const Bounds& bounds)
{
    const OutOfWindow unknown{0.0, 0.0};
    const double r_station = view.r_station;
    const double ix = view.ix;
    const double iy = view.iy;
    const double uz = view.iz;
    const double wx = view.wx;
    const double wy = view.wy;
    const double wz = view.wz;
    const double sin_beta = view.sin_beta;
    const double horizon = 1.0 / slowest; // the bound looks one period ahead at most
    const double sin_low = std::fmax(0.0, std::fabs(sin_beta) - bounds.plane_turn * horizon - bounds.plane_age);
    const double sin_high = std::fabs(sin_beta) + bounds.plane_turn * horizon + bounds.plane_age;
    if (!(sin_high < k_window_sin_limit)) {
        return unknown;
    }
    const double cos_high = std::sqrt(1.0 - sin_low * sin_low);
    const double cos_low = std::sqrt(1.0 - sin_high * sin_high);
    const double reach = (r_station - bounds.margin) / (farthest * cos_high);
    if (!(reach > 0.0)) {
        return unknown;
    }
    if (reach >= 1.0) {
        return {0.0, horizon};
    }
    // The window, widened by the drift of the orbit since the steps'
    // elements and over the look ahead, and by the error of the quick
    // angles of the window and of alpha.
    const double window = rough_angle(std::sqrt(1.0 - reach * reach), reach) +
                          bounds.apsis_turn * (horizon + k_plane_lag_periods / slowest) +
                          bounds.margin / bounds.nearest + 2.0 * k_rough_angle_error;
    // The station's projection on the plane, and the satellite's angle from
    // it, both inertial.
    const double ex = ix - sin_beta * wx;
    const double ey = iy - sin_beta * wy;
    const double ez = uz - sin_beta * wz;
    const double sx = look.x * look.gmst_cos - look.y * look.gmst_sin;
    const double sy = look.x * look.gmst_sin + look.y * look.gmst_cos;
    const double sz = look.z;
    const double ahead = (wy * ez - wz * ey) * sx + (wz * ex - wx * ez) * sy + (wx * ey - wy * ex) * sz;
    const double alpha = rough_angle(ahead, ex * sx + ey * sy + ez * sz);
    const double projection_turn = bounds.plane_turn / cos_low;
    const double forward = bounds.fastest_anomaly + projection_turn;
    const double backward = projection_turn - bounds.slowest_anomaly;
    if (std::fabs(alpha) <= window) {
        // In it: when alpha surely grows, it leaves the window ahead and
        // comes back to it from behind.
        if (!(backward < 0.0)) {
            return unknown;
        }
        const double leaves = (window - alpha) / -backward;
        const double returns = std::fmin((k_two_pi - window - alpha) / forward, horizon);
        return leaves < returns ? OutOfWindow{leaves, returns} : unknown;
    }
    double time = ((alpha < 0.0 ? -window - alpha : k_two_pi - window - alpha)) / forward;
    if (backward > 0.0) {
        time = std::fmin(time, (alpha > 0.0 ? alpha - window : alpha + k_two_pi - window) / backward);
    }
    return {0.0, std::fmin(time, horizon)};
}

// Points 6 and 7 of the argument (gap_proof.h).
double clear_beyond(double covered, const Height& look, const Fixed& fixed, const OrbitAxes& axes, double farthest,
                    double slowest, const Bounds& bounds)
{
    const PlaneView view = plane_view(look, fixed, axes);
    const double far = far_from_the_plane(view, farthest, bounds);
    if (far > 1.0 / slowest) {
        return std::fmax(covered, far);
    }
    const OutOfWindow out = out_of_the_window(view, look, farthest, slowest, bounds);
    return std::fmax(covered, std::fmax(far, out.leaves <= covered ? out.returns : 0.0));
}

} // namespace gap_proof
