// The gap proof on its own: its bounds on parabolas with exact answers and
// on the model over the orbit kinds, its margin, its quick angle, random
// gaps against the steps, and whole schedules against stepping every gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/constants.h"
#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "gap_proof/gap_parts.h"
#include "gap_proof/gap_proof.h"
#include "gap_proof/rough_angle.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "orbit_kinds.h"
#include "schedule_support.h"
#include "search/pass_search.h"
#include "search/search_state.h"
#include "station/station.h"
#include "test_support.h"

using namespace gap_proof;

namespace {

constexpr double k_start = 21.0; // 21 January 2018, 00:00 UT

Height look(double h, double rate)
{
    Height l{};
    l.h = h;
    l.rate = rate;
    return l;
}

// ---- The pure bounds ----

struct ParabolaCase {
    double h, rate, curvature, margin;
    double below;  // time_below: the positive root of h + margin + rate s + c s^2 / 2
    double before; // clear_before: the same backwards
};

TEST(GapBounds, TimeBelowAndClearBeforeAreTheParabolasRoots)
{
    const ParabolaCase cases[] = {
        {-10.0, 0.0, 2.0, 2.0, std::sqrt(8.0), std::sqrt(8.0)},
        {-10.0, 4.0, 2.0, 0.0, -2.0 + std::sqrt(14.0), 2.0 + std::sqrt(14.0)},
        {-10.0, -4.0, 2.0, 0.0, 2.0 + std::sqrt(14.0), -2.0 + std::sqrt(14.0)},
        {-1.0, 0.0, 2.0, 2.0, 0.0, 0.0},  // not below the margin: nothing shown
        {-2.0, -5.0, 2.0, 2.0, 0.0, 0.0}, // on the margin
    };
    for (const ParabolaCase& c : cases) {
        EXPECT_NEAR(time_below(c.h, c.rate, c.curvature, c.margin), c.below, 1e-12) << c.h << " " << c.rate;
        EXPECT_NEAR(clear_before(look(c.h, c.rate), c.curvature, c.margin), c.before, 1e-12) << c.h << " " << c.rate;
    }
}

TEST(GapBounds, HighestBetweenTwoLooks)
{
    // A climb and a descent of the same speed meet half way: the parabolas
    // -10 + 4 s + s^2 and its mirror cross at s = 2, at height 2.
    EXPECT_NEAR(highest_between(look(-10.0, 4.0), look(-10.0, -4.0), 4.0, 2.0), 2.0, 1e-12);
    // Sinking all the way, straight: the start is the highest.
    EXPECT_DOUBLE_EQ(highest_between(look(-5.0, -1.0), look(-8.0, -1.0), 3.0, 0.0), -5.0);
    // A real height bent less than the bound never comes above it.
    for (double c = 0.5; c <= 4.0; c *= 2.0) {
        const auto h = [](double s) { return -10.0 + 3.0 * s - 0.5 * s * s; };
        const double length = 5.0;
        const double top = highest_between(look(h(0.0), 3.0), look(h(length), 3.0 - length), length, c);
        for (double s = 0.0; s <= length; s += 0.01) {
            EXPECT_LE(h(s), top + 1e-12) << "curvature " << c << " at " << s;
        }
    }
}

// ---- The bounds on the model ----

class GapBoundsOnTheModel : public ::testing::TestWithParam<OrbitKind> {};

// Over a day, on elements prepared at its start: the height's second
// difference within the curvature bound, the change of sin(beta) within the
// plane's turn, and the satellite's angular rate within the anomaly's rates;
// each bound also met to a fair share somewhere, so that it is not loose.
TEST_P(GapBoundsOnTheModel, HoldAndAreNotLoose)
{
    const auto [station, satellites] = load_kind(GetParam());
    const SatElements& sat = satellites.sat_elements[0];
    const Fixed fixed = fixed_of(sat, station, tracker_of(sat, station).gmst_at_base);
    const Prepared elements = prepared_at(sat, fixed, k_start);
    const Bounds bounds = bounds_of(sat, fixed, elements, elements.n, elements.n, 0.0, 0.0);
    const double period = 1.0 / elements.n;
    const double dt = period / 2000.0;
    double curvature_share = 0.0;
    double plane_share = 0.0;
    double fastest_share = 0.0;
    double slowest_share = 1e9;
    for (double t = k_start; t < k_start + 1.0; t += dt * 7.3) {
        const Height a = height_at(sat, fixed, elements, t - dt);
        const Height b = height_at(sat, fixed, elements, t);
        const Height c = height_at(sat, fixed, elements, t + dt);
        const double bend = (a.h - 2.0 * b.h + c.h) / (dt * dt);
        EXPECT_LE(std::fabs(bend), bounds.curvature) << "t " << t;
        curvature_share = std::fmax(curvature_share, std::fabs(bend) / bounds.curvature);

        const double plane_rate =
            std::fabs(plane_view(c, fixed, elements.axes).sin_beta - plane_view(a, fixed, elements.axes).sin_beta) /
            (2.0 * dt);
        EXPECT_LE(plane_rate, bounds.plane_turn) << "t " << t;
        plane_share = std::fmax(plane_share, plane_rate / bounds.plane_turn);

        // The angle between the inertial positions a step apart.
        const auto inertial = [](const Height& l, double* v) {
            v[0] = l.x * l.gmst_cos - l.y * l.gmst_sin;
            v[1] = l.x * l.gmst_sin + l.y * l.gmst_cos;
            v[2] = l.z;
        };
        double u[3];
        double w[3];
        inertial(a, u);
        inertial(c, w);
        const double cross = std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]);
        const double anomaly_rate = std::atan2(cross, u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / (2.0 * dt);
        EXPECT_LE(anomaly_rate, bounds.fastest_anomaly) << "t " << t;
        EXPECT_GE(anomaly_rate, bounds.slowest_anomaly) << "t " << t;
        fastest_share = std::fmax(fastest_share, anomaly_rate / bounds.fastest_anomaly);
        slowest_share = std::fmin(slowest_share, anomaly_rate / bounds.slowest_anomaly);
    }
    // A geostationary satellite barely bends its height or turns its plane
    // against the station: there the bounds hold the turning earth's worst.
    if (GetParam().rises) {
        EXPECT_GT(curvature_share, 0.2);
        EXPECT_GT(plane_share, 0.3);
    }
    EXPECT_GT(fastest_share, 0.8);
    EXPECT_LT(slowest_share, 1.25);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GapBoundsOnTheModel, ::testing::ValuesIn(k_kinds), kind_label);


// ---- Random gaps against the steps ----

bool same_bits(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

class GapProperty : public ::testing::TestWithParam<OrbitKind> {};

// Seeded random gaps, short and long, with and without passes, with both
// open flags: whenever the proof says clear, the steps find nothing; and
// the check with the proof finds what stepping every gap finds, at the same
// time and with the same state left behind.
TEST_P(GapProperty, RandomGapsAgreeWithTheSteps)
{
    const auto [station, satellites] = load_kind(GetParam());
    SearchWork s = search_of(station, satellites, 0);
    s.track_time = k_start;
    prepare_elements(s);
    locate_here(s);
    const double period = 1.0 / s.mean_motion_now;
    std::mt19937_64 draw(20180121);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int cleared = 0;
    int found = 0;
    for (int i = 0; i < 150; ++i) {
        const double from = k_start + 2.0 * unit(draw);
        const double to = from + period * (i % 3 == 0 ? 0.2 : 3.0) * unit(draw);
        const bool open_end = unit(draw) < 0.3;
        const bool open_start = unit(draw) < 0.3;
        const SearchWork before = s;

        double up_steps = -1.0;
        SearchWork stepped = before;
        const bool by_steps = find_skipped_pass_by_steps(stepped, from, to, open_end, open_start, &up_steps);

        GapClearance clearance{};
        const bool clear = from < to && gap_is_clear(before, from, to, open_end, open_start, &clearance);
        EXPECT_FALSE(clear && by_steps) << "gap " << i << " from " << from << " to " << to;
        double up = -1.0;
        SearchWork proved = before;
        const bool with_proof = find_skipped_pass(proved, from, to, open_end, open_start, &up);
        EXPECT_EQ(with_proof, by_steps) << "gap " << i << " from " << from << " to " << to;
        if (by_steps) {
            EXPECT_TRUE(same_bits(&up, &up_steps, sizeof up)) << "gap " << i;
        }
        const TrackingState& tracking_proved = proved;
        const TrackingState& tracking_stepped = stepped;
        const OrbitState& orbit_proved = proved;
        const OrbitState& orbit_stepped = stepped;
        EXPECT_TRUE(same_bits(&tracking_proved, &tracking_stepped, sizeof(TrackingState))) << "gap " << i;
        EXPECT_TRUE(same_bits(&orbit_proved, &orbit_stepped, sizeof(OrbitState))) << "gap " << i;
        cleared += clear ? 1 : 0;
        found += by_steps ? 1 : 0;
    }
    // Both sides of the property are exercised.
    EXPECT_GT(cleared, 10);
    if (GetParam().rises) {
        EXPECT_GT(found, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GapProperty, ::testing::ValuesIn(k_kinds), kind_label);

// The gap proof's margin holds the height the steps see on elements they
// prepare up to a span later than the proof's (the proof widens it by its
// growth for such a span): the proof's look on elements prepared at t0
// against the model's on elements prepared lag later, from then on.
class GapMargins : public ::testing::TestWithParam<OrbitKind> {};

TEST_P(GapMargins, HoldTheStepsElementsPreparedLater)
{
    const auto [station, satellites] = load_kind(GetParam());
    const SatElements& sat = satellites.sat_elements[0];
    const Fixed fixed = fixed_of(sat, station, tracker_of(sat, station).gmst_at_base);
    const double r_station = fixed.r_station;
    double worst_share = 0.0;
    for (double t0 = k_start; t0 < k_start + 1.0; t0 += 0.137) {
        const Prepared proof = prepared_at(sat, fixed, t0);
        const double period = 1.0 / proof.n;
        const double longest = k_fine_arc * proof.a * step_scale(fixed.cos_i, proof.n, proof.a, station.station_lat) *
                               (1.0 + sat.eccentricity) * (1.0 + k_steady_step);
        const Bounds bounds =
            bounds_of(sat, fixed, proof, proof.n, proof.n, longest, std::fabs(t0 - sat.epoch) + 1.4 * period + longest);
        for (const double span : {longest, 0.5 * period, 1.4 * period}) {
            const double allowed = bounds.margin + bounds.margin_growth * span;
            for (const double lag : {0.0, 0.5 * span, span}) {
                Tracker track = tracker_of(sat, station);
                track.track_time = t0 + lag;
                prepare_elements(track);
                for (int i = 0; i <= 8; ++i) {
                    const double t = t0 + lag + (span - lag) * i / 8.0;
                    track.track_time = t;
                    locate_satellite(track, LOCATE_HORIZON);
                    const double steps = track.horizon_dot / r_station;
                    const double difference = std::fabs(height_at(sat, fixed, proof, t).h - steps);
                    EXPECT_LE(difference, allowed) << "t0 " << t0 << " span " << span << " lag " << lag;
                    worst_share = std::fmax(worst_share, difference / allowed);
                }
            }
        }
    }
    // The margin is not loose beyond reason either.
    EXPECT_GT(worst_share, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GapMargins, ::testing::ValuesIn(k_kinds), kind_label);

// The gap check's proofs change nothing: with them and with every gap
// stepped, the schedules of real sets of every kind from stations pole to
// pole are the same to the byte.
struct GapProofCase {
    int first; // of 14 sets of the catalogue
    double lat;
};

void PrintTo(const GapProofCase& c, std::ostream* out)
{
    *out << "catalogue sets " << c.first << " on at latitude " << c.lat;
}

class GapProofs : public ::testing::TestWithParam<GapProofCase> {};

TEST_P(GapProofs, SameScheduleAsSteppingEveryGap)
{
    const GapProofCase c = GetParam();
    const std::vector<ElementSet> all = element_sets_from("catalogue-2018.tle");
    const std::vector<ElementSet> sets(all.begin() + c.first, all.begin() + c.first + 14);
    const std::time_t clock = utc_instant(2018, 1, 22, 0, 0, 0);
    auto schedule = [&](GapCheck check) {
        SatelliteTables satellites = load_rows(sets, 118);
        return schedule_for(satellites, c.lat, c.lat * 2.0 - 17.0, 118, clock, 0.0, check);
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
                                           GapProofCase{210, -75.0}, GapProofCase{350, -15.0}),
                         [](const auto& info) {
                             const double lat = info.param.lat;
                             return "sets_" + std::to_string(info.param.first) + "_at_" +
                                    std::to_string(static_cast<int>(std::fabs(lat))) + (lat < 0.0 ? "s" : "n");
                         });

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
    EXPECT_LE(worst, k_rough_angle_error);
    EXPECT_GT(worst, 0.1 * k_rough_angle_error); // the bound is not loose
    EXPECT_EQ(rough_angle(0.0, 0.0), 0.0);
    EXPECT_NEAR(rough_angle(0.0, -1.0), std::atan2(0.0, -1.0), k_rough_angle_error);
    EXPECT_NEAR(rough_angle(-1.0, 0.0), std::atan2(-1.0, 0.0), k_rough_angle_error);
}

// A pass over latitude -55 that rises just after a revolution's start,
// where the steps already hold the next revolution's elements: once lost by
// a proof that carried its time clear into that step on the elements
// before.
TEST(GapFixture, PassJustAfterARevolutionStartIsKept)
{
    const std::string entry = "TIMED\n2001-055B\n20.92321046 74.0708 241.8401 0.0001978 236.9857 123.1134 14.87984473\n"
                              "8.6e-07 0 1.3435e-05 0 87381\n26998 999 2018\n";
    auto schedule = [&](GapCheck check) {
        std::string problem;
        SatelliteTables satellites = read_element_text(entry, &problem);
        EXPECT_EQ(problem, "");
        return schedule_for(satellites, -55.0, 60.0, 118, utc_instant(2018, 1, 23, 9, 51, 49), 0.0, check);
    };
    const std::string stepped = schedule(find_skipped_pass_by_steps);
    const std::string proved = schedule(find_skipped_pass);
    EXPECT_NE(stepped.find("23JAN18 221112     221229     221345 23JAN18        0 EL     100    87426"), std::string::npos) << stepped;
    EXPECT_EQ(proved, stepped);
}

} // namespace
