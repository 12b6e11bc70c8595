// The stress run: every element set of the catalogue, 14 at a time, from
// stations at the given latitudes (default -89 to +89), the clock a day
// after the epochs. Each satellite's lines must agree with a scan of the
// model's elevation: no invented pass, none listed twice or out of order,
// none peaking above 1 degree missing. Prints one line per station and
// every disagreement; exits 1 when there is one. Each station's line ends
// with a digest of all its schedule files, so that two builds can be shown
// to write the same bytes.
//
//   stress_catalogue [LATITUDE ...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "elements/satellites.h"
#include "schedule_support.h"
#include "test_support.h"

int main(int argc, char** argv)
{
    std::vector<double> latitudes;
    for (int i = 1; i < argc; ++i) {
        latitudes.push_back(std::atof(argv[i]));
    }
    if (latitudes.empty()) {
        latitudes = {-89.0, -75.0, -60.0, -45.0, -30.0, -15.0, 0.0, 15.0, 30.0, 45.0, 60.0, 75.0, 89.0};
    }
    std::freopen("/dev/null", "r", stdin);
    const std::vector<ElementSet> all = element_sets_from("catalogue-2018.tle");
    const double start = 22.0;
    const std::time_t instant = utc_instant(2018, 1, 22, 0, 0, 0);
    int disagreements = 0;

    for (double lat : latitudes) {
        const double lon = lat * 2.0 - 17.0;
        int lines = 0;
        int low_misses = 0;
        int station_disagreements = 0;
        std::uint64_t digest = 14695981039346656037ULL; // FNV-1a over every schedule
        for (std::size_t first = 0; first < all.size(); first += 14) {
            const std::vector<ElementSet> group(all.begin() + static_cast<long>(first),
                                                all.begin() + static_cast<long>(std::min(first + 14, all.size())));
            SatelliteTables satellites = load_rows(group, 118);
            const std::string schedule = schedule_for(satellites, lat, lon, 118, instant);
            const StationState station = place_station(lat, lon, 0.0, 118);
            for (unsigned char c : schedule) {
                digest = (digest ^ c) * 1099511628211ULL;
            }
            const auto listed = parse_schedule(schedule, 118);
            for (std::size_t row = 0; row < listed.size(); ++row) {
                const int r = static_cast<int>(row);
                const double period = 1.0 / satellites.sat_elements[r].mean_motion;
                const double step = std::min(std::max(period / 3000.0, 2.0 / 86400.0), 30.0 / 86400.0);
                const Agreement a = compare_with_scan({station, satellites}, r, listed[row].passes, start, step);
                lines += a.listed;
                low_misses += a.missed_below_1;
                const int bad = a.invented + a.listed_twice + a.out_of_order + a.bad_times + a.missed_above_1;
                if (bad > 0) {
                    station_disagreements += bad;
                    for (const std::string& note : a.notes) {
                        std::printf("lat %.1f %s: %s\n", lat, listed[row].name.c_str(), note.c_str());
                    }
                }
            }
        }
        std::printf("lat %6.1f lon %6.1f: %zu satellites, %d lines, %d disagreements, %d missed below 1 degree, "
                    "digest %016llx\n",
                    lat, lon, all.size(), lines, station_disagreements, low_misses,
                    static_cast<unsigned long long>(digest));
        std::fflush(stdout);
        disagreements += station_disagreements;
    }
    return disagreements == 0 ? 0 : 1;
}
