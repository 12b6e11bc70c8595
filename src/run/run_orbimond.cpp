/*
 * Passes the station through setup_station and sets its zone before the schedule is written from
 * the result.
 */
#include <optional>

#include "run/run.h"
#include "station/station.h"

int run_orbimond(std::time_t now)
{
    std::optional<OrbimondInput> input = read_input_files();
    if (!input) {
        return 1;
    }
    input->station = setup_station(input->station);
    set_station_zone(input->station);
    write_schedule(*input, now);
    return 0;
}
