/*
 * Puts the run at its starting state: defaults first, then tracking on and no inputs recorded.
 */
#include "common/tracking_switch.h"
#include "timescale/timescale_state.h"
#include "orbit/tracking_state.h"
#include "run/run.h"

void start_run()
{
    set_defaults(month_table, &track_time);
    tracking_enabled = 1;
    input_files = InputFiles{};
}
