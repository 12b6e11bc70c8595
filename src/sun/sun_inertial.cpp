#include <erfa.h>
#include <erfam.h>

#include "sun/sun.h"

Vector3 sun_inertial(double t, double year, int* status)
{
    // Day number 1.0 is 1 January of the base year, 00:00 UTC.
    double djm0 = 0.0;
    double djm = 0.0;
    *status = eraCal2jd(1900 + static_cast<int>(year), 1, 1, &djm0, &djm);
    if (*status < 0) {
        return {0.0, 0.0, 0.0};
    }
    double tai1 = 0.0;
    double tai2 = 0.0;
    double tt1 = 0.0;
    double tt2 = 0.0;
    // A year past ERFA's leap seconds is "dubious" (+1): a leap second not
    // yet announced moves the Sun by under 0.00002 degrees, so only a date
    // ERFA cannot take counts.
    const int leap_status = eraUtctai(djm0, djm + (t - 1.0), &tai1, &tai2);
    if (leap_status < 0) {
        *status = leap_status;
        return {0.0, 0.0, 0.0};
    }
    eraTaitt(tai1, tai2, &tt1, &tt2); // always 0
    double pvh[2][3];
    double pvb[2][3];
    *status = worse_status(*status, eraEpv00(tt1, tt2, pvh, pvb));
    double rbp[3][3];
    eraPmat06(tt1, tt2, rbp);
    double sun[3] = {-pvh[0][0] * ERFA_DAU / 1000.0, -pvh[0][1] * ERFA_DAU / 1000.0,
                           -pvh[0][2] * ERFA_DAU / 1000.0};
    double of_date[3];
    eraRxp(rbp, sun, of_date);
    return {of_date[0], of_date[1], of_date[2]};
}
