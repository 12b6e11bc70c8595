// The re-run of a set search that fell back to the rise: it runs where the
// described result is unsound and nowhere else. Fixtures from the stress
// run over the catalogue: the satellite's group of 14 from a station at
// latitude lat, longitude 2 lat - 17, the clock at 22JAN18 000000, where
// the revolution start another satellite's search left makes the first set
// search of the satellite fall back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "common/constants.h"
#include "elements/satellites.h"
#include "schedule_support.h"
#include "test_support.h"

namespace {

struct SetSearchFixture {
    const char* label;
    long catalogue;
    double lat;
    const char* first_line; // the satellite's first pass line, exactly
};

void PrintTo(const SetSearchFixture& c, std::ostream* out)
{
    *out << c.label << " (" << c.catalogue << " from latitude " << c.lat << ")";
}

const SetSearchFixture k_fixtures[] = {
    // Still rising where the fallback's refinement ended: searched again.
    {"rerun_still_rising", 42804, -15.0,
     "21JAN18 235527     235752     000018 22JAN18        1 EL     100     3018"},
    // Sinking, but above the horizon plane 15 minutes on: the next rise
    // search would walk back to this pass and end the satellite.
    {"rerun_above_plane_later", 9880, -15.0,
     "21JAN18 212703     031932     090106 22JAN18    18250         17    19715"},
    // The refinement walked from the rise to the real set: kept.
    {"kept", 8015, 45.0, "21JAN18 210049     011441     051706 22JAN18    16919         23    31172"},
};

class SetSearchRerun : public ::testing::TestWithParam<SetSearchFixture> {};

TEST_P(SetSearchRerun, FirstPassIsSoundAndEveryPassListed)
{
    const SetSearchFixture& f = GetParam();
    const std::vector<ElementSet> all = element_sets_from("catalogue-2018.tle");
    const auto at = std::find_if(all.begin(), all.end(), [&](const ElementSet& s) { return s.catalogue == f.catalogue; });
    ASSERT_NE(at, all.end());
    const std::size_t first = static_cast<std::size_t>(at - all.begin()) / 14 * 14;
    const std::vector<ElementSet> group(all.begin() + static_cast<long>(first),
                                        all.begin() + static_cast<long>(std::min(first + 14, all.size())));
    const int row = static_cast<int>(at - all.begin()) - static_cast<int>(first);

    SatelliteTables satellites = load_rows(group, 118);
    const auto listed =
        parse_schedule(schedule_for(satellites, f.lat, f.lat * 2.0 - 17.0, 118, utc_instant(2018, 1, 22, 0, 0, 0)), 118);
        const StationState station = place_station(f.lat, f.lat * 2.0 - 17.0, 0.0, 118);
    const ListedSatellite& sat = listed[static_cast<std::size_t>(row)];
    ASSERT_FALSE(sat.passes.empty());

    const Agreement a = compare_with_scan({station, satellites}, row, sat.passes, 22.0, 2.0 / 86400.0);
    for (const std::string& note : a.notes) {
        std::cout << note << "\n";
    }
    EXPECT_EQ(a.invented, 0);
    EXPECT_EQ(a.listed_twice, 0);
    EXPECT_EQ(a.bad_times, 0);
    EXPECT_EQ(a.missed_above_1, 0);
    EXPECT_EQ(a.missed_below_1, 0);

    // The first pass ends at a set the satellite stays down after: a
    // quarter of an hour on, where the next rise search begins, it is below
    // the horizon, so that search cannot walk back into this pass.
    const ListedPass& pass = sat.passes[0];
    EXPECT_LT(model_elevation({station, satellites}, row, pass.los + k_step_after_pass), 0.0) << pass.line;
    EXPECT_EQ(pass.line, f.first_line);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SetSearchRerun, ::testing::ValuesIn(k_fixtures),
                         [](const ::testing::TestParamInfo<SetSearchFixture>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
