/*
 * Runs one satellite's search on a single work_ state: begin prepares it, next_pass leaves it at
 * the MAX moment, and go_on_after moves it on before the next call.
 */
#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/pass_search.h"

// Only the addresses of sat and place are kept, so both must stay alive while passes are sought.
void PassSearch::begin(const SatElements& sat, const StationSite& place, double gmst_at_day_0, double start_time)
{
    work_.sat = &sat;
    work_.place = &place;
    work_.gmst_at_base = gmst_at_day_0;
    work_.time_step = 0.0;
    work_.track_time = start_time;
    prepare_elements(work_);
    locate_satellite(work_, LOCATE_FULL);
    begin_pass_search(work_, start_time, &progress_);
}

std::optional<FoundPass> PassSearch::next_pass()
{
    FoundPass found{};
    if (!find_next_pass(work_, &progress_, gap_check_, &found.pass)) {
        return std::nullopt;
    }
    found.max = locate_max_moment(work_, found.pass);
    return found;
}

void PassSearch::go_on_after(const FoundPass& found, bool listed)
{
    if (listed) {
        work_.track_time = found.pass.los_time;
    }
    work_.time_step = k_step_after_pass;
    locate_satellite(work_, LOCATE_FULL);
}
