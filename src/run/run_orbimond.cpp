#include "run/run.h"
#include "station/station.h"

void run_orbimond(std::time_t now)
{
    input_files = InputFiles{};
    read_input_files();
    setup_station();
    write_schedule(now);
}
