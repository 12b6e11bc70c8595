// The searches themselves, on a table of orbit kinds: every crossing found
// lies on the horizon and goes the right way, a satellite that never rises
// gives up, and a look into a gap that finds nothing leaves no trace.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "common/constants.h"
#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "orbit_kinds.h"
#include "schedule_support.h"
#include "gap_proof/gap_parts.h"
#include "search/pass_search.h"
#include "gap_proof/rough_angle.h"
#include "search/search.h"
#include "search/search_state.h"
#include "test_support.h"

namespace {

// The station and the rows the tests search: each test places and loads them.
StationState station{};
SatelliteTables satellites{};

// The search the tests step, aimed afresh at each test's satellite.
SearchWork s;

constexpr double k_start = 21.0; // 21 January 2018, 00:00 UT
constexpr double k_second = 1.0 / 86400.0;

// The satellite prepared and located at the start, its pass search begun,
// as the schedule loop begins a satellite.
void start_satellite(PassProgress* progress)
{
    s = search_of(station, satellites, 0);
    s.track_time = k_start;
    prepare_elements(s);
    locate_here(s);
    begin_pass_search(s, k_start, progress);
}

// The model's elevation at t.
double elevation_at(double t)
{
    return model_elevation({station, satellites}, 0, t);
}

// A crossing just found: on the horizon to half a degree, and the satellite
// climbing through it for a rise, sinking for a set.
void expect_crossing(bool rise, const std::string& what)
{
    EXPECT_EQ(s.search_gave_up, 0) << what;
    EXPECT_GE(s.elevation, 0.0) << what;
    EXPECT_LE(s.elevation, k_crossing_precision) << what;
    const double t = s.track_time;
    EXPECT_LE(std::fabs(elevation_at(t)), 0.6) << what;
    const double before = elevation_at(t - k_second);
    const double after = elevation_at(t + k_second);
    if (rise) {
        EXPECT_GT(after, before) << what;
    } else {
        EXPECT_LT(after, before) << what;
    }
}

class SearchKinds : public ::testing::TestWithParam<OrbitKind> {};

TEST_P(SearchKinds, CrossingsLieOnTheHorizonOrTheSearchGivesUp)
{
    const OrbitKind& kind = GetParam();
    const Scene kind_scene = load_kind(kind);
    station = kind_scene.place;
    satellites = kind_scene.rows;
    PassProgress progress{};
    start_satellite(&progress);

    // Three passes: a rise, a short step in, the set, then on past it.
    for (int pass = 0; pass < 3; ++pass) {
        find_horizon_crossing(s);
        if (!kind.rises) {
            EXPECT_EQ(s.search_gave_up, 1);
            return;
        }
        const double aos = s.track_time;
        expect_crossing(true, std::string(kind.label) + " rise " + std::to_string(pass));

        s.search_direction = -1;
        s.track_time_saved = s.track_time;
        s.time_step = s.mean_motion_now < k_slow_mean_motion ? k_step_into_slow_pass : k_step_into_fast_pass;
        locate_satellite(s, LOCATE_FULL);
        find_horizon_crossing(s);
        EXPECT_GT(s.track_time, aos) << kind.label;
        expect_crossing(false, std::string(kind.label) + " set " + std::to_string(pass));

        s.time_step = k_step_after_pass;
        locate_satellite(s, LOCATE_FULL);
        s.search_direction = 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchKinds, ::testing::ValuesIn(k_kinds),
                         kind_label);

bool same_bits(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// The search state field by field (the struct has padding between its
// flags and its times).
void expect_same_search(const SearchState& a, const SearchState& b)
{
    EXPECT_EQ(a.search_direction, b.search_direction);
    EXPECT_EQ(a.revolution_done, b.revolution_done);
    EXPECT_EQ(a.coarse_search, b.coarse_search);
    EXPECT_EQ(a.start_predicted, b.start_predicted);
    EXPECT_TRUE(same_bits(&a.revolution_start, &b.revolution_start, sizeof(double)));
    EXPECT_TRUE(same_bits(&a.track_time_saved, &b.track_time_saved, sizeof(double)));
    EXPECT_TRUE(same_bits(&a.search_span_start, &b.search_span_start, sizeof(double)));
    EXPECT_EQ(a.search_gave_up, b.search_gave_up);
    EXPECT_EQ(a.search_fell_back, b.search_fell_back);
}

TEST(GapCheck, FindingNothingLeavesEveryStateVariableAsItWas)
{
    const Scene kind_scene = load_kind(k_kinds[0]);
    station = kind_scene.place;
    satellites = kind_scene.rows;
    PassProgress progress{};
    start_satellite(&progress);
    Pass first{};
    ASSERT_TRUE(find_next_pass(s, &progress, find_skipped_pass, &first));
    s.time_step = k_step_after_pass;
    locate_satellite(s, LOCATE_FULL);

    // The gap from the set of the first pass to the rise of the next holds
    // no pass of a low satellite whose passes the search lists one by one.
    const SearchWork before = s;
    double up = -1.0;
    ASSERT_FALSE(find_skipped_pass(s, first.los_time, first.los_time + 0.03, false, false, &up));
    const TrackingState& tracking_now = s;
    const TrackingState& tracking_before = before;
    const OrbitState& orbit_now = s;
    const OrbitState& orbit_before = before;
    EXPECT_TRUE(same_bits(&tracking_now, &tracking_before, sizeof(TrackingState)));
    EXPECT_TRUE(same_bits(&orbit_now, &orbit_before, sizeof(OrbitState)));
    expect_same_search(s, before);
}

} // namespace

