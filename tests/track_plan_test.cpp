// The tracker's plan against an independent propagator: three days of the
// passes of six bundled sets at six stations, planned on five kinds of
// rotator, followed by a rotator that turns at its speeds toward each
// command, and compared with SGP4's look angles
// (tests/data/reference/sgp4_look_angles.txt; the script that made it and
// its command are in tests/data/reference/sgp4_look_angles.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "schedule_support.h"
#include "test_support.h"
#include "timescale/timescale.h"
#include "track/track.h"
#include "track/track_run.h"
#include "track_support.h"

namespace {

constexpr double k_day = 86400.0;

// The stations of the reference (latitude, longitude east positive).
const double k_stations[6][2] = {{78.2, 15.6}, {64.8, -147.7}, {48.1, 11.6}, {-16.8, 180.0}, {-33.9, 151.2}, {-34.6, -58.4}};
const char* const k_sets[6] = {"25544", "24278", "27607", "39444", "22825", "40654"};

struct Look {
    double s, az, el; // seconds after the start; degrees
};
struct ReferencePass {
    int station;
    std::string catalogue;
    double aos, los; // seconds after the start
    std::vector<Look> looks;
};

std::vector<ReferencePass> reference_passes()
{
    std::ifstream in(data_path("reference/sgp4_look_angles.txt"));
    std::vector<ReferencePass> passes;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (line.rfind("pass ", 0) == 0) {
            std::string word;
            ReferencePass p;
            fields >> word >> p.station >> p.catalogue >> p.aos >> p.los;
            passes.push_back(p);
        } else if (!passes.empty()) {
            Look l{};
            fields >> l.s >> l.az >> l.el;
            passes.back().looks.push_back(l);
        }
    }
    return passes;
}

// The bundled sets' passes over a station from 21 January 2018 09:30 UT,
// with the sidereal angle of the base year and the start.
struct StationPasses {
    StationState station;
    double start = 0.0;
    double gmst = 0.0;
    std::vector<SchedulePassAt> listed;
};

StationPasses passes_over(double lat, double lon_west, double height_m)
{
    const double year = 118;
    StationPasses p;
    SatelliteTables satellites = load_bundled_rows(year);
    p.station = place_station(lat, lon_west, height_m, year);
    char text[16] = {};
    p.start = read_start_time(utc_instant(2018, 1, 21, 9, 30, 0), year, text);
    gmst_of_base_year(&p.gmst, year);
    std::vector<std::string> notes;
    p.listed = listed_passes(p.station, satellites, p.start, &notes);
    return p;
}

// A rotator that turns each axis at its speed toward its latest command.
struct Rotator {
    double az, el, target_az, target_el, t;
    void advance(double to, const RotatorReach& reach)
    {
        const double dt = (to - t) * k_day;
        az += std::clamp(target_az - az, -reach.az_speed * dt, reach.az_speed * dt);
        el += std::clamp(target_el - el, -reach.el_speed * dt, reach.el_speed * dt);
        t = to;
    }
};

RotatorReach rotator(double az_min, double az_max, double el_max, double az_speed, double el_speed)
{
    RotatorReach r;
    r.az_min = az_min;
    r.az_max = az_max;
    r.el_max = el_max;
    r.az_speed = az_speed;
    r.el_speed = el_speed;
    r.park = true;
    r.park_az = 180.0;
    r.park_el = 0.0;
    return r;
}

// Whether the reference pass's azimuths, unwrapped, fit the reach with a
// whole number of turns (flipped: turned by 180 more).
bool held_by_a_wrap(const ReferencePass& p, const RotatorReach& reach, bool flipped)
{
    for (int k = -3; k <= 3; ++k) {
        double a = p.looks.front().az;
        bool fits = true;
        for (std::size_t i = 0; i < p.looks.size() && fits; ++i) {
            if (i > 0) {
                a += std::remainder(p.looks[i].az - p.looks[i - 1].az, 360.0);
            }
            const double on = a + 360.0 * k + (flipped ? 180.0 : 0.0);
            fits = on >= reach.az_min && on <= reach.az_max;
        }
        if (fits) {
            return true;
        }
    }
    return false;
}

// Seconds of the pass more than 15 degrees off the satellite for an
// antenna that waits at the stop (its azimuth held within the reach, on the
// best whole number of turns).
double off_when_waiting(const ReferencePass& p, const RotatorReach& reach)
{
    double best = 1e9;
    for (int k = -3; k <= 3; ++k) {
        double a = p.looks.front().az;
        double off = 0.0;
        for (std::size_t i = 0; i < p.looks.size(); ++i) {
            if (i > 0) {
                a += std::remainder(p.looks[i].az - p.looks[i - 1].az, 360.0);
            }
            const double held = std::clamp(a + 360.0 * k, reach.az_min, reach.az_max);
            off += angle_between(held, std::max(p.looks[i].el, 0.0), p.looks[i].az, p.looks[i].el) > 15.0 ? 20.0 : 0.0;
        }
        best = std::min(best, off);
    }
    return best;
}

} // namespace

// On every rotator: every command inside the reach; on every pass the
// rotator's speed allows (three minutes or more after the pass before),
// the antenna within 2 degrees of the satellite at AOS where a wrap holds
// the pass, which a park never delays; where no wrap holds a pass, never longer off the satellite than
// a wait at the stop; and where one does, at 3 degrees a second, the
// antenna never further off than 7 degrees on a rotator that flips and 14
// on one that does not (the zenith's swing).
TEST(TrackPlan, AgainstAnIndependentPropagator)
{
    const std::vector<ReferencePass> reference = reference_passes();
    ASSERT_GT(reference.size(), 700u);
    const struct {
        const char* name;
        RotatorReach reach;
    } rotators[] = {{"0-360", rotator(0, 360, 90, 3, 3)},
                    {"0-450", rotator(0, 450, 90, 3, 3)},
                    {"-180-180", rotator(-180, 180, 90, 3, 3)},
                    {"0-360 flipping", rotator(0, 360, 180, 3, 3)},
                    {"G-5500", rotator(0, 450, 180, 6, 2.7)}};
    for (const auto& r : rotators) {
        int outside = 0;
        int passes = 0;
        int allowed = 0;
        int unwrapped = 0;
        double worst_aos = 0.0;
        double worst_held = 0.0;
        double worst_excess = -1e9;
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(r.name) + " at station " + std::to_string(k));
            const StationPasses over = passes_over(k_stations[k][0], -k_stations[k][1], 0.0);
            const StationState& station = over.station;
            const double start = over.start;
            const double gmst = over.gmst;
            const std::vector<SchedulePassAt>& listed = over.listed;
            std::vector<int> choice;
            for (const SchedulePassAt& p : listed) {
                const auto at = std::find(std::begin(k_sets), std::end(k_sets), p.catalogue);
                choice.push_back(at == std::end(k_sets) ? -1 : static_cast<int>(at - std::begin(k_sets)));
            }
            const std::vector<WorkedPass> worked = choose_passes(listed, choice, std::vector<Radio>(listed.size()),
                                                                 start, start + 3.0, gmst, station);
            TrackOptions options;
            options.plan = true;
            options.reach = r.reach;
            const TrackPlan plan = plan_track(options, gmst, station, worked, start, guessed_antenna(r.reach), nullptr);
            std::vector<Command> commands;
            for (const Command& c : plan.commands) {
                if (c.device != Device::rotator) {
                    continue;
                }
                double az = 0.0;
                double el = 0.0;
                ASSERT_EQ(std::sscanf(c.text.c_str(), "P %lf %lf", &az, &el), 2) << c.text;
                outside += az < r.reach.az_min || az > r.reach.az_max || el < r.reach.el_min || el > r.reach.el_max;
                ASSERT_TRUE(commands.empty() || commands.back().t <= c.t) << c.text << " # " << c.comment;
                commands.push_back(c);
            }
            // The rotator through the whole plan, looked at where SGP4 has
            // the satellite.
            const AntennaAt from = guessed_antenna(r.reach);
            Rotator turning{from.az, from.el, from.az, from.el, start};
            std::size_t next = 0;
            const auto to = [&](double t) {
                for (; next < commands.size() && commands[next].t <= t; ++next) {
                    turning.advance(commands[next].t, r.reach);
                    std::sscanf(commands[next].text.c_str(), "P %lf %lf", &turning.target_az, &turning.target_el);
                }
                turning.advance(t, r.reach);
            };
            double previous_los = start - 1.0;
            for (const WorkedPass& w : worked) {
                const auto ref = std::find_if(reference.begin(), reference.end(), [&](const ReferencePass& p) {
                    return p.station == k && p.catalogue == w.pass.catalogue &&
                           std::fabs(start + p.aos / k_day - w.pass.listed.aos_time) < 60.0 / k_day;
                });
                if (ref == reference.end() || ref->looks.size() < 3 || ref->aos == 0.0) {
                    previous_los = w.pass.listed.los_time;
                    continue; // in progress at the start, or too short for the reference's looks
                }
                ++passes;
                const bool held = held_by_a_wrap(*ref, r.reach, false) ||
                                  (r.reach.el_max >= 180.0 && held_by_a_wrap(*ref, r.reach, true));
                const bool time = w.pass.listed.aos_time - previous_los > 180.0 / k_day;
                const bool time_for_it = held && time;
                double worst = 0.0;
                double off = 0.0;
                bool first = true;
                for (std::size_t i = 0; i < ref->looks.size(); ++i) {
                    const Look& l = ref->looks[i];
                    // Between the model's AOS and LOS, where the plan has the pass.
                    const double t = start + l.s / k_day;
                    if (t < w.pass.listed.aos_time || t > w.pass.listed.los_time) {
                        continue;
                    }
                    to(t);
                    const double error = angle_between(turning.az, turning.el, l.az, l.el);
                    worst = std::max(worst, error);
                    off += error > 15.0 ? 20.0 : 0.0;
                    if (first && time_for_it) {
                        ++allowed;
                        worst_aos = std::max(worst_aos, error);
                        EXPECT_LT(error, 2.0) << w.pass.name << " at AOS " << w.pass.listed.aos_time;
                    }
                    first = false;
                }
                if (time_for_it) {
                    worst_held = std::max(worst_held, worst);
                    if (r.reach.az_speed == 3.0) {
                        EXPECT_LT(worst, r.reach.el_max >= 180.0 ? 7.0 : 14.0) << w.pass.name << " " << w.highest << " at " << w.pass.listed.aos_time;
                    }
                } else if (!held && time) {
                    ++unwrapped;
                    const double waiting = off_when_waiting(*ref, r.reach);
                    worst_excess = std::max(worst_excess, off - waiting);
                    EXPECT_LE(off, waiting + 20.0) << w.pass.name << " at " << w.pass.listed.aos_time << " " << plan.plans[&w - &worked[0]].path.said;
                }
                previous_los = w.pass.listed.los_time;
            }
        }
        EXPECT_EQ(outside, 0);
        std::printf("%s rotator: %d passes; at AOS (%d with time for it) within %.2f deg; held by a wrap or a flip, "
                    "worst %.2f deg; %d held by none, off the satellite at most %.0f s longer than a wait at the stop\n",
                    r.name, passes, allowed, worst_aos, worst_held, unwrapped, unwrapped > 0 ? worst_excess : 0.0);
    }
}

// AOS and LOS refined from the model's elevation: ten starts 10 s apart
// give every pass the same moments within 0.3 s.
TEST(TrackPlan, AosAndLosWhateverTheStart)
{
    const double year = 118;
    SatelliteTables satellites = load_bundled_rows(year);
    const StationState station = place_station(48.1, -11.6, 520.0, year);
    double gmst = 0.0;
    gmst_of_base_year(&gmst, year);
    std::map<std::pair<int, long>, std::pair<double, double>> low;
    std::map<std::pair<int, long>, std::pair<double, double>> high;
    for (int i = 0; i < 10; ++i) {
        char text[16] = {};
        const double start = read_start_time(utc_instant(2018, 1, 21, 9, 30, 10 * i), year, text);
        std::vector<std::string> notes;
        const std::vector<SchedulePassAt> listed = listed_passes(station, satellites, start, &notes);
        for (const SchedulePassAt& p : listed) {
            const std::vector<WorkedPass> one = choose_passes({p}, {0}, {Radio{}}, start, start + 1.0, gmst, station);
            if (one.empty()) {
                continue;
            }
            const double aos = one[0].pass.listed.aos_time;
            const double los = one[0].pass.listed.los_time;
            const std::pair<int, long> key{p.row, std::lround(aos * 1440.0)}; // the pass, by its minute
            if (low.count(key) == 0) {
                low[key] = {aos, los};
                high[key] = {aos, los};
            }
            low[key] = {std::min(low[key].first, aos), std::min(low[key].second, los)};
            high[key] = {std::max(high[key].first, aos), std::max(high[key].second, los)};
        }
    }
    double widest = 0.0;
    for (const auto& [key, l] : low) {
        const auto& h = high[key];
        widest = std::max({widest, (h.first - l.first) * k_day, (h.second - l.second) * k_day});
    }
    std::printf("%zu passes from ten starts: AOS and LOS at most %.3f s apart\n", low.size(), widest);
    EXPECT_GT(low.size(), 20u);
    EXPECT_LT(widest, 0.3);
}

// A command never lies outside the reach, also where the reach ends off a
// tenth: the position is rounded first, then held within the reach as
// rounded inward.
TEST(TrackPlan, CommandsInsideAReachOffATenth)
{
    RotatorReach reach;
    reach.az_min = 0.04;
    reach.az_max = 359.96;
    reach.el_max = 89.95;
    const struct {
        double az, el;
        const char* command;
    } cases[] = {
        {359.99, 10.0, "P 359.9 10.0"}, {359.94, 89.96, "P 359.9 89.9"}, {0.0, 0.0, "P 0.1 0.0"},
        {180.04, 45.05, "P 180.0 45.1"}, {180.06, -1.0, "P 180.1 0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(position_command(c.az, c.el, reach), c.command) << c.az << " " << c.el;
    }
}

// Planned again in the middle of a pass, from another antenna position, a
// pass keeps the path it began with; planned afresh it would take the wrap
// nearest the antenna.
TEST(TrackPlan, APassInProgressKeepsItsPath)
{
    const StationPasses over = passes_over(48.1, -11.6, 520.0);
    const StationState& station = over.station;
    const double start = over.start;
    const double gmst = over.gmst;
    const std::vector<SchedulePassAt>& listed = over.listed;
    std::vector<int> choice(listed.size(), 0);
    const std::vector<WorkedPass> worked =
        choose_passes(listed, choice, std::vector<Radio>(listed.size()), start, start + 1.0, gmst, station);
    ASSERT_FALSE(worked.empty());
    TrackOptions options;
    options.plan = true;
    options.reach.az_min = -180.0;
    options.reach.az_max = 540.0;
    const TrackPlan first = plan_track(options, gmst, station, worked, start, {-170.0, 0.0}, nullptr);
    const WorkedPass& w = worked.front();
    const double middle = 0.5 * (w.pass.listed.aos_time + w.pass.listed.los_time);
    const std::vector<WorkedPass> still(worked.begin(), worked.begin() + 1);
    const TrackPlan again = plan_track(options, gmst, station, still, middle, {530.0, 0.0}, &first);
    const TrackPlan afresh = plan_track(options, gmst, station, still, middle, {530.0, 0.0}, nullptr);
    ASSERT_EQ(again.plans.size(), 1u);
    EXPECT_EQ(again.plans[0].path.parts[0].offset, first.plans[0].path.parts[0].offset) << again.plans[0].path.said;
    EXPECT_NE(afresh.plans[0].path.parts[0].offset, first.plans[0].path.parts[0].offset) << afresh.plans[0].path.said;
    // The first command of the pass planned again points where the first
    // plan pointed at that moment, not a turn away.
    double az = 0.0;
    double el = 0.0;
    ASSERT_EQ(std::sscanf(again.of_pass[0].front().text.c_str(), "P %lf %lf", &az, &el), 2);
    const Pointing then = laid_at(first.plans[0].laid, middle);
    EXPECT_LT(std::fabs(az - then.az), 5.0) << again.of_pass[0].front().text;
}
