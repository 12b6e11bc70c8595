// Fuzz the whole schedule: an element file of arbitrary contents scheduled
// from a station, a base year and a clock that come from the input too.
// Every search must end (libFuzzer's -timeout catches one that does not),
// the gap check's proofs must give the schedule of stepping every gap,
// byte for byte, and the page's sink, which looks along each pass's track,
// must leave the search to find the same schedule.
//
// Input: latitude byte, longitude byte, base year byte (1957 + b), clock
// year byte (base year + b - 100), clock day byte (00:00 UT on day b + 1 of
// that year), then the element file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "elements/satellites.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "sky/sky.h"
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
    (void)quiet;
    if (size < 5) {
        return 0;
    }
    std::string problem;
    SatelliteTables satellites = read_element_text(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5), &problem);
    if (!problem.empty()) {
        return 0;
    }
    StationState station{};
    station.station_lat = static_cast<double>(data[0]) * (180.0 / 255.0) - 90.0;
    station.station_lon = static_cast<double>(data[1]) * (360.0 / 255.0) - 180.0;
    station.station_height = 0.0;
    const int base = 1957 + data[2];
    station.base_year = base - 1900;
    station.station_tz = "UTC0";
    station = setup_station(station);
    const std::time_t instant = utc_midnight(base + data[3] - 100, data[4] + 1);
    // The program refuses such a clock before it writes anything.
    if (!clock_year_problem(station, instant).empty()) {
        return 0;
    }
    // The schedule with the proofs and with every gap stepped, from the same
    // start of the run.
    std::string texts[2];
    for (int pass = 0; pass < 2; ++pass) {
        char* text = nullptr;
        std::size_t length = 0;
        std::FILE* out = open_memstream(&text, &length);
        char time_text[16] = {};
        write_satellite_schedules(out, station, satellites, read_start_time(instant, station.base_year, time_text), time_text,
                                  pass == 0 ? find_skipped_pass : find_skipped_pass_by_steps);
        std::fclose(out);
        texts[pass].assign(text, length);
        std::free(text);
    }
    if (texts[0] != texts[1]) {
        std::abort();
    }
    char time_text[16] = {};
    SkySchedule sky;
    find_sky_passes(station, satellites, read_start_time(instant, station.base_year, time_text), &sky);
    if (sky.text != texts[0]) {
        std::abort();
    }
    return 0;
}
