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
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "schedule_support.h"
#include "gap_proof/gap_parts.h"
#include "search/pass_search.h"
#include "gap_proof/rough_angle.h"
#include "search/search.h"
#include "search/search_state.h"
#include "test_support.h"

namespace {

constexpr double k_start = 21.0; // 21 January 2018, 00:00 UT
constexpr double k_second = 1.0 / 86400.0;

struct OrbitKind {
    const char* label;
    const char* set_name; // in the bundled sets
    double lat;
    double lon;           // west positive
    bool rises;
};

const OrbitKind k_kinds[] = {
    {"low", "ISS (ZARYA)", 52.0, -5.0, true},
    {"fo29", "JAS-2 (FO-29)", 52.0, -5.0, true},
    {"molniya", "MOLNIYA 3-8", 52.0, -5.0, true},
    {"polar_at_89_north", "EYESAT-1 (AO-27)", 89.0, 0.0, true},
    {"geostationary_out_of_view", "METEOSAT-10 (MSG-3)", 0.0, 170.0, false},
    {"low_never_over_89_south", "ISS (ZARYA)", -89.0, 0.0, false},
};

void load_kind(const OrbitKind& kind)
{
    reset_program();
    std::vector<ElementSet> chosen;
    for (const ElementSet& set : element_sets_from("amateur-2018.tle")) {
        if (set.name == kind.set_name) {
            chosen.push_back(set);
        }
    }
    ASSERT_EQ(chosen.size(), 1U) << kind.set_name;
    load_rows(chosen, 118);
    place_station(kind.lat, kind.lon, 0.0, 118);
}

// The satellite prepared and located at the start, its pass search begun,
// as the schedule loop begins a satellite.
void start_satellite(PassProgress* progress)
{
    track_time = k_start;
    prepare_elements(sat_elements[0]);
    locate_here(sat_elements[0]);
    begin_pass_search(k_start, progress);
}

// The model's elevation at t, leaving the search's state as it was.
double elevation_at(double t)
{
    const TrackingState tracking_before = tracking;
    const OrbitState orbit_before = orbit;
    const double el = model_elevation(0, t);
    tracking = tracking_before;
    orbit = orbit_before;
    return el;
}

// A crossing just found: on the horizon to half a degree, and the satellite
// climbing through it for a rise, sinking for a set.
void expect_crossing(bool rise, const std::string& what)
{
    EXPECT_EQ(search_gave_up, 0) << what;
    EXPECT_GE(elevation, 0.0) << what;
    EXPECT_LE(elevation, k_crossing_precision) << what;
    const double t = track_time;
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
    load_kind(kind);
    const SatElements& sat = sat_elements[0];
    PassProgress progress{};
    start_satellite(&progress);

    // Three passes: a rise, a short step in, the set, then on past it.
    for (int pass = 0; pass < 3; ++pass) {
        find_horizon_crossing(sat);
        if (!kind.rises) {
            EXPECT_EQ(search_gave_up, 1);
            return;
        }
        const double aos = track_time;
        expect_crossing(true, std::string(kind.label) + " rise " + std::to_string(pass));

        search_direction = -1;
        track_time_saved = track_time;
        time_step = mean_motion_now < k_slow_mean_motion ? k_step_into_slow_pass : k_step_into_fast_pass;
        locate_satellite(sat, LOCATE_FULL);
        find_horizon_crossing(sat);
        EXPECT_GT(track_time, aos) << kind.label;
        expect_crossing(false, std::string(kind.label) + " set " + std::to_string(pass));

        time_step = k_step_after_pass;
        locate_satellite(sat, LOCATE_FULL);
        search_direction = 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchKinds, ::testing::ValuesIn(k_kinds),
                         [](const ::testing::TestParamInfo<OrbitKind>& info) { return std::string(info.param.label); });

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
    load_kind(k_kinds[0]);
    const SatElements& sat = sat_elements[0];
    PassProgress progress{};
    start_satellite(&progress);
    Pass first{};
    ASSERT_TRUE(find_next_pass(sat, &progress, &first));
    time_step = k_step_after_pass;
    locate_satellite(sat, LOCATE_FULL);

    // The gap from the set of the first pass to the rise of the next holds
    // no pass of a low satellite whose passes the search lists one by one.
    const TrackingState tracking_before = tracking;
    const OrbitState orbit_before = orbit;
    const SearchState search_before = search;
    double up = -1.0;
    ASSERT_FALSE(find_skipped_pass(sat, first.los_time, first.los_time + 0.03, false, false, &up));
    EXPECT_TRUE(same_bits(&tracking, &tracking_before, sizeof tracking));
    EXPECT_TRUE(same_bits(&orbit, &orbit_before, sizeof orbit));
    expect_same_search(search, search_before);
}

} // namespace

// The gap check's proofs change nothing: with them and with every gap
// stepped, the schedules of real sets of every kind from stations pole to
// pole are the same to the byte.
// The gap proof's margin holds the height the steps see on elements they
// prepare up to a span later than the proof's (the proof widens it by its
// growth for such a span): the proof's look on elements prepared at t0
// against the model's on elements prepared lag later, from then on.
class GapMargins : public ::testing::TestWithParam<OrbitKind> {};

TEST_P(GapMargins, HoldTheStepsElementsPreparedLater)
{
    load_kind(GetParam());
    const SatElements& sat = sat_elements[0];
    const gap_proof::Fixed fixed = gap_proof::fixed_of(sat);
    const double r_station = fixed.r_station;
    double worst_share = 0.0;
    for (double t0 = k_start; t0 < k_start + 1.0; t0 += 0.137) {
        const gap_proof::Prepared proof = gap_proof::prepared_at(sat, fixed, t0);
        const double period = 1.0 / proof.n;
        const double longest = k_fine_arc * proof.a * step_scale(fixed.cos_i, proof.n, proof.a) *
                               (1.0 + sat.eccentricity) * (1.0 + gap_proof::k_steady_step);
        const gap_proof::Bounds bounds = gap_proof::bounds_of(sat, fixed, proof, proof.n, proof.n, longest);
        for (const double span : {longest, 0.5 * period, 1.4 * period}) {
            const double allowed = bounds.margin + bounds.margin_growth * span;
            for (const double lag : {0.0, 0.5 * span, span}) {
                track_time = t0 + lag;
                time_step = 0.0;
                prepare_elements(sat);
                for (int i = 0; i <= 8; ++i) {
                    const double t = t0 + lag + (span - lag) * i / 8.0;
                    track_time = t;
                    locate_satellite(sat, LOCATE_HORIZON);
                    const double steps = horizon_dot / r_station;
                    const double difference = std::fabs(gap_proof::height_at(sat, fixed, proof, t).h - steps);
                    EXPECT_LE(difference, allowed) << "t0 " << t0 << " span " << span << " lag " << lag;
                    worst_share = std::fmax(worst_share, difference / allowed);
                }
            }
        }
    }
    // The margin is not loose beyond reason either.
    EXPECT_GT(worst_share, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GapMargins, ::testing::ValuesIn(k_kinds),
                         [](const ::testing::TestParamInfo<OrbitKind>& info) { return std::string(info.param.label); });

struct GapProofCase {
    int first; // of 14 sets of the catalogue
    double lat;
};

class GapProofs : public ::testing::TestWithParam<GapProofCase> {};

TEST_P(GapProofs, SameScheduleAsSteppingEveryGap)
{
    const GapProofCase c = GetParam();
    const std::vector<ElementSet> all = element_sets_from("catalogue-2018.tle");
    const std::vector<ElementSet> sets(all.begin() + c.first, all.begin() + c.first + 14);
    const std::time_t clock = utc_instant(2018, 1, 22, 0, 0, 0);
    auto schedule = [&](bool (*check)(const SatElements&, double, double, bool, bool, double*)) {
        skipped_pass_check = check;
        reset_program();
        load_rows(sets, 118);
        const std::string text = schedule_for(c.lat, c.lat * 2.0 - 17.0, 118, clock);
        skipped_pass_check = find_skipped_pass;
        return text;
    };
    const std::string stepped = schedule(find_skipped_pass_by_steps);
    const std::string proved = schedule(find_skipped_pass);
    EXPECT_GT(stepped.size(), 14u * 160u);
    EXPECT_EQ(proved, stepped);
}

INSTANTIATE_TEST_SUITE_P(Stations, GapProofs,
                         ::testing::Values(GapProofCase{0, -89.0}, GapProofCase{14, -60.0}, GapProofCase{28, -30.0},
                                           GapProofCase{42, 0.0}, GapProofCase{56, 30.0}, GapProofCase{70, 60.0},
                                           GapProofCase{84, 89.0}, GapProofCase{98, 45.0}, GapProofCase{112, -45.0},
                                           // near approaches whose climb a look at their top proves clear
                                           GapProofCase{210, -75.0}, GapProofCase{350, -15.0}));

// The gap proof widens its windows by the quick angle's error: the error
// must hold all round the circle, at every scale and at the axes.
TEST(RoughAngle, WithinItsErrorOfTheArctangentAllRound)
{
    double worst = 0.0;
    for (int i = 0; i <= 200000; ++i) {
        const double theta = -std::numbers::pi + i * (2.0 * std::numbers::pi / 200000.0);
        for (const double r : {1e-300, 1e-3, 1.0, 7000.0, 1e300}) {
            const double x = r * std::cos(theta);
            const double y = r * std::sin(theta);
            worst = std::fmax(worst, std::fabs(rough_angle(y, x) - std::atan2(y, x)));
        }
    }
    EXPECT_LE(worst, gap_proof::k_rough_angle_error);
    EXPECT_GT(worst, 0.1 * gap_proof::k_rough_angle_error); // the bound is not loose
    EXPECT_EQ(rough_angle(0.0, 0.0), 0.0);
    EXPECT_NEAR(rough_angle(0.0, -1.0), std::atan2(0.0, -1.0), gap_proof::k_rough_angle_error);
    EXPECT_NEAR(rough_angle(-1.0, 0.0), std::atan2(-1.0, 0.0), gap_proof::k_rough_angle_error);
}
