// Fuzz the whole schedule: an element file of arbitrary contents scheduled
// from a station whose latitude and longitude come from the input too. Every
// search must end (libFuzzer's -timeout catches one that does not).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "elements/satellites.h"
#include "run/run.h"
#include "search/search_state.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

std::time_t fixed_clock()
{
    return 1516492800; // 2018-01-21 00:00:00 UTC
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = std::freopen("/dev/null", "r", stdin) != nullptr && std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    if (size < 2) {
        return 0;
    }
    start_run();
    std::string problem;
    read_element_text(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), &problem);
    if (!problem.empty()) {
        return 0;
    }
    station_lat = static_cast<double>(data[0]) * (180.0 / 255.0) - 90.0;
    station_lon = static_cast<double>(data[1]) * (360.0 / 255.0) - 180.0;
    station_height = 0.0;
    base_year = 118;
    station_tz = "UTC0";
    schedule_file_name = "/dev/null";
    setup_station();
    clock_instant = fixed_clock;
    write_schedule();
    return 0;
}
