// The angle of a vector in the plane, fast and within a known error: for
// the gap proof's bounds, which widen by that error.
#pragma once

// The angle of (x, y) from the x axis, radians in [-pi, pi], within
// gap_proof::k_rough_angle_error of std::atan2(y, x).
//
// Notes:
// 1. The arctangent of the smaller over the larger of |x| and |y| by the
//    odd polynomial of degree 9 of Abramowitz and Stegun 4.4.49 (error
//    1.15e-5 on [0, 1] with its seven-digit coefficients), then the octant.
// 2. (0, 0) gives 0.
double rough_angle(double y, double x);
