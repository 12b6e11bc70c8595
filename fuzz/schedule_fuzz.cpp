// Fuzz the whole schedule: an element file of arbitrary contents scheduled
// from a station, a base year and a clock that come from the input too.
// Every search must end (libFuzzer's -timeout catches one that does not).
//
// Input: latitude byte, longitude byte, base year byte (1957 + b), clock
// year byte (base year + b - 100), clock day byte (00:00 UT on day b + 1 of
// that year), then the element file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "elements/satellites.h"
#include "run/run.h"
#include "run/schedule.h"
#include "station/station.h"

namespace {

std::time_t utc_midnight(int year, int day_of_year)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mday = day_of_year;
    return timegm(&fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = std::freopen("/dev/null", "r", stdin) != nullptr && std::freopen("/dev/null", "w", stdout) != nullptr;
    static std::FILE* const schedule = std::fopen("/dev/null", "w");
    (void)quiet;
    if (size < 5) {
        return 0;
    }
    start_run();
    std::string problem;
    read_element_text(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5), &problem);
    if (!problem.empty()) {
        return 0;
    }
    station_lat = static_cast<double>(data[0]) * (180.0 / 255.0) - 90.0;
    station_lon = static_cast<double>(data[1]) * (360.0 / 255.0) - 180.0;
    station_height = 0.0;
    const int base = 1957 + data[2];
    base_year = base - 1900;
    station_tz = "UTC0";
    setup_station();
    const std::time_t instant = utc_midnight(base + data[3] - 100, data[4] + 1);
    // The program refuses such a clock before it writes anything.
    if (!clock_year_problem(instant).empty()) {
        return 0;
    }
    char time_text[16] = {};
    write_satellite_schedules(schedule, read_start_time(instant, time_text), time_text);
    return 0;
}
