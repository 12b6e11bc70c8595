/*
 * Recomputes position and look angles without advancing time.
 */
#include "orbit/orbit.h"

void locate_here(Tracker& track)
{
    // Stays 0 afterwards, so the next advance needs it set again.
    track.time_step = 0.0;
    locate_satellite(track, LOCATE_FULL);
}
