#include "orbit/orbit.h"
#include "orbit/tracking_state.h"

void locate_here(const SatElements& sat)
{
    time_step = 0.0;
    locate_satellite(sat, LOCATE_FULL);
}
