// The long differential run of the gap check: schedules written with the
// gap proofs and with every gap stepped must be the same to the byte. Every
// element set of the 2018 files in batches of 14, from a grid of stations
// (latitudes every STEP degrees, four longitudes, two heights), at several
// starts over two weeks, with the epochs as given and moved back. Prints the
// figures (schedules, gaps, gaps the proofs clear, disagreements) and every
// disagreement; exits 1 when there is one. Not run by the tests: it takes
// minutes. Split it over processes with --part K/N.
//
//   gap_differential [--lat-step DEG] [--starts N] [--part K/N]
//   gap_differential --cost proofs|steps
//
// --cost writes a small fixed set of schedules with one check only, for
// callgrind --toggle-collect on find_skipped_pass or on
// find_skipped_pass_by_steps: the instructions each check adds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elements/satellites.h"
#include "schedule_support.h"
#include "gap_proof/gap_proof.h"
#include "search/pass_search.h"
#include "test_support.h"

namespace {

long gaps = 0;
long cleared = 0;

// find_skipped_pass, counting the gaps and those the proof alone clears.
bool counted_check(SearchWork& s, double from, double to, bool open_end, bool open_start, double* up)
{
    ++gaps;
    GapClearance clearance{};
    if (from < to && gap_is_clear(s, from, to, open_end, open_start, &clearance)) {
        ++cleared;
    }
    return find_skipped_pass(s, from, to, open_end, open_start, up);
}

std::vector<ElementSet> all_sets()
{
    std::vector<ElementSet> sets = element_sets_from("catalogue-2018.tle");
    for (const ElementSet& set : element_sets_from("amateur-2018.tle")) {
        sets.push_back(set);
    }
    return sets;
}

std::vector<ElementSet> batch_of(const std::vector<ElementSet>& sets, std::size_t first, double shift)
{
    std::vector<ElementSet> batch;
    for (std::size_t i = first; i < sets.size() && i < first + 14; ++i) {
        batch.push_back(sets[i]);
        batch.back().epoch_day += shift;
    }
    return batch;
}

std::string schedule_with(GapCheck check, const std::vector<ElementSet>& batch, double lat, double lon,
                          double height, std::time_t clock)
{
    SatelliteTables satellites = load_rows(batch, 118);
    return schedule_for(satellites, lat, lon, 118, clock, height, check);
}

int cost_run(const char* which)
{
    const bool proofs = std::strcmp(which, "proofs") == 0;
    const std::vector<ElementSet> sets = all_sets();
    const std::time_t clock = utc_instant(2018, 1, 22, 0, 0, 0);
    std::size_t bytes = 0;
    // The bundled sets from three stations and three slices of the catalogue.
    const struct {
        std::size_t first;
        double lat;
    } loads[] = {{489, 52.0}, {489, -35.0}, {489, 5.0}, {0, -60.0}, {140, 30.0}, {350, 75.0}};
    for (const auto& load : loads) {
        bytes += schedule_with(proofs ? find_skipped_pass : find_skipped_pass_by_steps, batch_of(sets, load.first, 0.0),
                               load.lat, load.lat * 2.0 - 17.0, 0.0, clock)
                     .size();
    }
    std::printf("%zu bytes of schedules\n", bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    double lat_step = 5.0;
    int starts = 4;
    int part = 0;
    int parts = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cost" && i + 1 < argc) {
            return cost_run(argv[++i]);
        }
        if (arg == "--lat-step" && i + 1 < argc) {
            lat_step = std::atof(argv[++i]);
        } else if (arg == "--starts" && i + 1 < argc) {
            starts = std::atoi(argv[++i]);
        } else if (arg == "--part" && i + 1 < argc && std::sscanf(argv[++i], "%d/%d", &part, &parts) == 2 &&
                   part >= 1 && part <= parts) {
            --part;
        } else {
            std::fprintf(stderr, "usage: gap_differential [--lat-step DEG] [--starts N] [--part K/N] | --cost proofs|steps\n");
            return 2;
        }
    }
    std::freopen("/dev/null", "r", stdin);
    // The programs' own warnings (old elements, refusals) are not the point.
    std::freopen("/dev/null", "w", stderr);
    const std::vector<ElementSet> sets = all_sets();
    long schedules = 0;
    long disagreements = 0;
    int cell = 0;
    for (double lat = -90.0 + lat_step; lat < 90.0; lat += lat_step) {
        for (const double lon : {0.0, 60.0, 150.0, -100.0}) {
            if (cell++ % parts != part) {
                continue;
            }
            std::printf("lat %.1f lon %.1f\n", lat, lon);
            std::fflush(stdout);
            for (const double height : {0.0, 2000.0}) {
                for (int s = 0; s < starts; ++s) {
                    // Starts spread over two weeks, at odd times of day.
                    const std::time_t clock = utc_instant(2018, 1, 19, 3, 17, 29) + s * (14 * 86400 / starts) + 4111 * s;
                    for (const double shift : {0.0, -10.0}) {
                        for (std::size_t first = 0; first < sets.size(); first += 14) {
                            const std::vector<ElementSet> batch = batch_of(sets, first, shift);
                            const std::string stepped =
                                schedule_with(find_skipped_pass_by_steps, batch, lat, lon, height, clock);
                            const std::string proved = schedule_with(counted_check, batch, lat, lon, height, clock);
                            ++schedules;
                            if (proved != stepped) {
                                ++disagreements;
                                std::fflush(stdout);
                                std::printf("differs: lat %.1f lon %.1f height %.0f clock %lld shift %.0f first %zu\n",
                                            lat, lon, height, static_cast<long long>(clock), shift, first);
                            }
                        }
                    }
                }
            }
        }
    }
    std::printf("%ld schedules, %ld gaps, %ld cleared by the proofs (%.1f %%), %ld disagreements\n", schedules, gaps,
                cleared, gaps > 0 ? 100.0 * static_cast<double>(cleared) / static_cast<double>(gaps) : 0.0,
                disagreements);
    return disagreements == 0 ? 0 : 1;
}
