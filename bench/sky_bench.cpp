// The page of the bundled example: the passes found again with their
// tracks, and the page and the calendar drawn from them.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench_support.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "sky/sky.h"
#include "station/station.h"

namespace {

double start_time(const StationState& station)
{
    char time_text[16] = {};
    // Only the day number is returned; the text buffer is needed for the call and then dropped.
    return read_start_time(1516492800, station.base_year, time_text); // 2018-01-21 00:00:00 UTC
}

void BM_SkyPasses(benchmark::State& state)
{
    const auto [station, satellites] = set_up_bundled_schedule();
    const double start = start_time(station);
    // Declared outside the loop, so that constructing and destroying the schedule is not timed.
    SkySchedule sky;
    for (auto _ : state) {
        find_sky_passes(station, satellites, start, &sky);
        benchmark::DoNotOptimize(sky.text.data());
    }
}

void BM_SkyPageAndCalendar(benchmark::State& state)
{
    const auto [station, satellites] = set_up_bundled_schedule();
    const double start = start_time(station);
    SkySchedule sky;
    // The passes are found once before timing, so the loop measures only the drawing.
    find_sky_passes(station, satellites, start, &sky);
    const PageOptions options;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = sky_page(sky, options);
        const std::string calendar = sky_calendar(sky, options);
        // Overwritten, not summed: the counter reports the size of one page plus one calendar,
        // however many iterations run.
        bytes = page.size() + calendar.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_SkyPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyPageAndCalendar)->Unit(benchmark::kMillisecond);
