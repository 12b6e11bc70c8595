#include <cmath>

#include "common/constants.h"
#include "timescale/timescale.h"

void gmst_of_base_year(double* angle, double year)
{
    // Day count (JD - 1720994.5) of 00:00 UT on 31 December of the year
    // before the base year.
    const double y = year + 1899.0;
    const double century = std::floor(y / 100.0);
    const double d = (430.0 - century) + std::floor(century / 4.0) + std::floor(k_julian_year * y);

    // Julian centuries from J2000.0, and GMST at 0h UT in revolutions.
    const double t = (d - k_j2000_day) / k_julian_century;
    const double g = ((k_gmst_3 * t + k_gmst_2) * t + k_gmst_1) * t + k_gmst_0;
    *angle = g - std::floor(g);
}
