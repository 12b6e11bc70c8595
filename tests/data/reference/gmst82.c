/* Greenwich mean sidereal time (IAU 1982) at 00:00 UT of day 0 of a base
 * year (31 December of the year before), in revolutions, from ERFA's
 * eraGmst82 (Debian's liberfa-dev), for tests/timescale_test.cpp:
 *
 *   cc -o gmst82 tests/data/reference/gmst82.c -lerfa -lm && ./gmst82
 *
 * prints one line per base year: the year and the angle. */
#include <stdio.h>
#include <erfa.h>
#include <erfam.h>

int main(void)
{
    static const int years[] = {1900, 1957, 1988, 1989, 2000, 2026, 2049};
    for (unsigned i = 0; i < sizeof years / sizeof years[0]; ++i) {
        double jd1 = 0.0, jd2 = 0.0;
        eraCal2jd(years[i] - 1, 12, 31, &jd1, &jd2); /* 00:00 UT on 31 December */
        printf("%d %.12f\n", years[i], eraGmst82(jd1, jd2) / ERFA_D2PI);
    }
    return 0;
}
