#include "gap_proof/rough_angle.h"

#include <cmath>
#include <numbers>

namespace {

// Abramowitz and Stegun 4.4.49: arctan z for 0 <= z <= 1 as z times a
// polynomial in z^2, these its coefficients from z^0 up.
constexpr double k_arctan_terms[] = {0.9998660, -0.3302995, 0.1801410, -0.0851330, 0.0208351};

} // namespace

double rough_angle(double y, double x)
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double big = std::fmax(ax, ay);
    if (!(big > 0.0)) {
        return 0.0;
    }
    const double z = std::fmin(ax, ay) / big;
    const double z2 = z * z;
    double series = k_arctan_terms[4];
    for (int i = 3; i >= 0; --i) {
        series = k_arctan_terms[i] + z2 * series;
    }
    double angle = z * series;
    if (ay > ax) {
        angle = 0.5 * std::numbers::pi - angle;
    }
    if (x < 0.0) {
        angle = std::numbers::pi - angle;
    }
    return y < 0.0 ? -angle : angle;
}
