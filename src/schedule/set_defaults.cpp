/*
 * Resets the shared orbit, search and tracking state, fills the month table and computes the angle
 * constants. Calling it again discards any search in progress.
 */
#include <cmath>
#include <cstring>

#include "common/constants.h"
#include "common/run_constants.h"
#include "elements/satellites.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "schedule/schedule.h"
#include "search/search_state.h"

void set_defaults(MonthEntry* months, double* working_time)
{
    static const char* const names[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Days before each month in a common year: 1 March is 59 + 1 = day 60.
    static const double first_days[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

    element_file_name = "kepc.dat";
    tracking = TrackingState{};
    *working_time = 1.0;
    orbit_count = 1.0;
    orbit = OrbitState{};
    search = SearchState{};
    for (int m = 0; m < 12; ++m) {
        // Four bytes copy the three letters and their terminating zero.
        std::memcpy(months[m].name, names[m], 4);
        months[m].first_day = first_days[m];
    }
    // Must come first, since the constants below are derived from it.
    k_pi = std::atan(1.0) * 4.0;
    k_two_pi = k_pi * 2.0;
    k_deg_to_rad = k_pi / 180.0;
    k_earth_turn_rate = k_two_pi * k_sidereal_rate;
}
