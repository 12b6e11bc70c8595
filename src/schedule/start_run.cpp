/*
 * Restores the defaults, then switches tracking on once the tracking state is reset.
 */
#include "common/tracking_switch.h"
#include "orbit/tracking_state.h"
#include "schedule/schedule.h"
#include "timescale/timescale_state.h"

void start_run()
{
    set_defaults(month_table, &track_time);
    tracking_enabled = 1;
}
