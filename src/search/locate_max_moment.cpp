/*
 * Moves the search to one moment of a found pass, chosen by the orbit's shape and where its apogee
 * falls, locates the satellite there and copies the view into a MaxLook.
 */
#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/pass_search.h"

namespace {

MaxLook look_there(const SearchWork& s, MaxCase max_case)
{
    return {max_case, s.track_time, s.elevation, s.slant_range, s.orbit_radius, s.azimuth, s.orbit_count};
}

} // namespace

MaxLook locate_max_moment(SearchWork& s, const Pass& pass)
{
    // The search must still stand at the set here: with orbit_phase 7.8 and 2 revolutions a day,
    // the apogee comes out 0.3 revolution, or 0.15 day, earlier.
    if (s.sat->eccentricity > k_eccentric_orbit && s.mean_motion_now < k_slow_mean_motion) {
        // The apogee of the revolution in which the set falls.
        const double t_apo = s.track_time + (std::floor(s.orbit_phase) - s.orbit_phase + 0.5) / s.mean_motion_now;
        if (pass.aos_time <= t_apo && t_apo <= pass.los_time) {
            s.track_time = t_apo;
            locate_here(s);
            return look_there(s, MaxCase::apogee);
        }
        s.track_time = pass.los_range > pass.aos_range ? pass.los_time : pass.aos_time;
        locate_here(s);
        return look_there(s, MaxCase::far_end);
    }
    s.track_time = (pass.aos_time + pass.los_time) / 2.0;
    locate_here(s);
    return look_there(s, MaxCase::middle);
}
