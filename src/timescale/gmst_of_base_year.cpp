#include <cmath>

#include "timescale.h"

void gmst_of_base_year(double* angle, double year)
{
    // Day count (JD - 1720994.5) of 00:00 UT on 31 December of the year
    // before the base year.
    const double y = year + 1899.0;
    const double century = std::floor(y / 100.0);
    const double d = (430.0 - century) + std::floor(century / 4.0) + std::floor(365.25 * y);

    // Julian centuries from J2000.0, and GMST at 0h UT in revolutions.
    const double t = (d - 730550.5) / 36525.0;
    const double g = ((-7.1759259e-11 * t + 1.07759259e-06) * t + 100.002139) * t + 0.279057273;
    *angle = g - std::floor(g);
}
