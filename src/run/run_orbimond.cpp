#include "run.h"
#include "search_state.h"
#include "tracking_state.h"

void run_orbimond()
{
    set_defaults(month_table, &track_time);
    read_input_files();
    setup_station();
    coarse_search = 0;
    revolution_done = 0;
    search_direction = 0;
    tracking_enabled = 1;
    write_schedule();
}
