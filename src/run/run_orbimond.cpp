#include "run/run.h"
#include "station/station.h"

void run_orbimond(std::time_t now)
{
    OrbimondInput input = read_input_files();
    input.station = setup_station(input.station);
    set_station_zone(input.station);
    write_schedule(input, now);
}
