/*
 * Samples the Sun at hourly steps on construction, then answers each query by linear interpolation
 * between two neighbouring samples.
 */
#include <cmath>

#include "sun/sun.h"

namespace {

constexpr double k_hour = 1.0 / 24.0; // days

} // namespace

SunTable::SunTable(double from, double to, double year) : from_(std::floor(from * 24.0) / 24.0)
{
    // The extra hour puts a sample at or beyond the span's end, up to rounding.
    for (double t = from_; t <= to + k_hour || hours_.size() < 2; t += k_hour) {
        int status = 0;
        hours_.push_back(sun_inertial(t, year, &status));
        status_ = worse_status(status_, status);
    }
}

Vector3 SunTable::inertial_at(double t) const
{
    const double at = (t - from_) / k_hour;
    std::size_t i = at <= 0.0 ? 0 : static_cast<std::size_t>(at);
    if (i + 1 >= hours_.size()) {
        i = hours_.size() - 2;
    }
    // Outside the table f leaves 0 to 1 and extends the chord: with three samples, at = 4.5 gives
    // i = 1 and f = 3.5.
    const double f = at - static_cast<double>(i);
    const Vector3& a = hours_[i];
    const Vector3& b = hours_[i + 1];
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}
