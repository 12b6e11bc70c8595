/*
 * Runs the whole program in order: the inputs are read before the station setup and the schedule
 * that use them.
 */
#include "run/run.h"
#include "station/station.h"

void run_orbimond()
{
    input_files = InputFiles{};
    read_input_files();
    setup_station();
    write_schedule();
}
