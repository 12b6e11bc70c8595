/*
 * Maps a year as written to years since 1900, so 26, 126 and 2026 all give 126.
 */
#include "calendar.h"

double years_since_1900(double written)
{
    if (written < 57.0) {
        return written + 100.0;
    }
    if (written < 1900.0) {
        return written;
    }
    return written - 1900.0;
}
