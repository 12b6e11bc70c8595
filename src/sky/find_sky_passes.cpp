#include <algorithm>
#include <cmath>
#include <cstring>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "common/constants.h"
#include "passes/find_changes.h"
#include "schedule/schedule.h"
#include "sky/sky.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {


constexpr double k_sample_step = 20.0 / k_seconds_per_day; // days
constexpr int k_least_samples = 40;
constexpr int k_most_samples = 600;
constexpr double k_pointing_step = 30.0 / k_seconds_per_day; // days
constexpr int k_most_pointing_rows = 80;
constexpr double k_peak_resolution = 0.1 / k_seconds_per_day; // days
constexpr double k_rate_step = 10.0 / k_seconds_per_day; // days, of the Doppler file
constexpr double k_mask_step = 1.0 / k_seconds_per_day;        // days between looks at the horizon's margin
constexpr double k_change_threshold = 0.001 / k_seconds_per_day; // days to which the horizon and the shadow are found
constexpr double k_sun_before = 1.0; // days of the Sun's table before the start
constexpr double k_sun_after = 6.0;  // and after it: the last passes end some hours after three days

// 30 s, or on a pass too long for 80 rows of that (a high orbit, whose
// direction changes slowly) the first of 1, 2, 5, 10, 15, 30 and 60
// minutes that keeps to 80 rows.
double pointing_step(double span)
{
    if (span <= k_most_pointing_rows * k_pointing_step) {
        return k_pointing_step;
    }
    for (const double minutes : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
        if (span <= k_most_pointing_rows * minutes / 1440.0) {
            return minutes / 1440.0;
        }
    }
    return 60.0 / 1440.0;
}

// Collects what the schedule loop finds.
class SkySink : public ScheduleSink {
public:
    explicit SkySink(SkySchedule* schedule) : schedule_(schedule) {}

    void begin(const StationState& station, double start_time) override
    {
        schedule_->station = station;
        schedule_->start_time = start_time;
        gmst_of_base_year(&schedule_->gmst_at_day_0, station.base_year);
        sun_ = SunTable(start_time - k_sun_before, start_time + k_sun_after, station.base_year);
        schedule_->sun_status = sun_.status();
    }

    void heading(int row, const SatLabel& label, const SatElements& elements, std::string_view lines) override
    {
        SkySatellite sat;
        sat.row = row;
        sat.name = label.name;
        sat.elements = elements;
        sat.element_age = schedule_->start_time - elements.epoch;
        sat.catalogue = catalogue_of_entry(elements);
        schedule_->satellites.push_back(sat);
        schedule_->text.append(lines);
    }

    void age_note(int, const std::string& note) override { schedule_->satellites.back().age_note = note; }

    void refusal(int, int, const std::string& message) override { schedule_->satellites.back().refusal = message; }

    void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& listed,
              std::string_view line) override
    {
        schedule_->text.append(line);
        SkyPass pass;
        pass.listed = listed;
        pass.line = std::string(line.substr(0, line.size() - 1));
        const double span = listed.los_time - listed.aos_time;
        const int steps = std::clamp(static_cast<int>(std::ceil(span / k_sample_step)), k_least_samples,
                                     k_most_samples);
        bool max_placed = false;
        for (int i = 0; i <= steps; ++i) {
            const double t = i == steps ? listed.los_time : listed.aos_time + span * i / steps;
            if (!max_placed && t >= listed.max_time) {
                pass.at_max = look_at(sat, prepared, listed.max_time);
                max_placed = true;
                if (t > listed.max_time) {
                    pass.track.push_back(pass.at_max);
                }
            }
            pass.track.push_back(look_at(sat, prepared, t));
        }
        place_peak(sat, prepared, &pass);
        find_shadow_events(sat, prepared, &pass);
        if (schedule_->mask.any()) {
            find_mask_changes(sat, prepared, &pass);
        }
        find_visibility(&pass);
        pass.pointing_step = pointing_step(span);
        pass.pointing = pointing_rows(sat, prepared, pass);
        for (double t = listed.aos_time;; t = std::min(t + k_rate_step, listed.los_time)) {
            pass.rates.push_back({t, seen_at(sat, prepared, t).range_rate});
            if (t >= listed.los_time) {
                break;
            }
        }
        schedule_->satellites.back().passes.push_back(pass);
    }

private:
    // Where the satellite is at t on the orbit as the search has it
    // prepared: values of the model, which moves nothing.
    struct Place {
        OnOrbit on;
        Position p;
    };
    Place place_at(const SatElements& sat, const OrbitState& prepared, double t) const
    {
        const OnOrbit on = on_orbit_at(sat, prepared, t);
        return {on, position_at(sat, prepared, on, t, schedule_->gmst_at_day_0, schedule_->station)};
    }

    // How the station sees the satellite at t, without the Sun (the
    // shadow's margins and the Sun's elevation left at their defaults).
    TrackPoint seen_at(const SatElements& sat, const OrbitState& prepared, double t) const
    {
        return seen_from(sat, prepared, place_at(sat, prepared, t), t);
    }

    TrackPoint seen_from(const SatElements& sat, const OrbitState& prepared, const Place& at, double t) const
    {
        const PassSample seen = sample_from(sat, prepared, at.on, at.p, t, schedule_->station);
        return {t, seen.azimuth, seen.elevation, seen.range, seen.range_rate};
    }

    // The Sun at t in earth-fixed axes.
    Vector3 sun_at(double t) const { return sun_earth_fixed(sun_.inertial_at(t), t, schedule_->gmst_at_day_0); }

    // The satellite against the earth's shadow at t.
    ShadowMargins margins_at(const SatElements& sat, const OrbitState& prepared, double t) const
    {
        const Position p = place_at(sat, prepared, t).p;
        return shadow_margins({p.sat_pos_x, p.sat_pos_y, p.sat_pos_z}, sun_at(t));
    }

    // seen_at with the Sun: the shadow's margins and the Sun's elevation.
    TrackPoint look_at(const SatElements& sat, const OrbitState& prepared, double t) const
    {
        const StationState& station = schedule_->station;
        const Place at = place_at(sat, prepared, t);
        TrackPoint point = seen_from(sat, prepared, at, t);
        const Vector3 sun = sun_at(t);
        point.shadow = shadow_margins({at.p.sat_pos_x, at.p.sat_pos_y, at.p.sat_pos_z}, sun);
        point.sun_elevation = look_angles_of(sun.x - station.station_pos_x, sun.y - station.station_pos_y,
                                             sun.z - station.station_pos_z, station)
                                  .elevation;
        return point;
    }

    // How far the satellite stands above the station's horizon at t.
    double above_mask(const SatElements& sat, const OrbitState& prepared, double t) const
    {
        const TrackPoint seen = seen_at(sat, prepared, t);
        return seen.elevation - mask_elevation(schedule_->mask, seen.azimuth);
    }

    // Where the satellite clears the horizon and goes behind it: the margin
    // above it every second from AOS, and LOS; each change of its sign
    // halved to a millisecond. A dip behind a post or a gap between trees
    // lasting under a second can go unseen.
    void find_mask_changes(const SatElements& sat, const OrbitState& prepared, SkyPass* pass) const
    {
        const double aos = pass->listed.aos_time;
        const double los = pass->listed.los_time;
        pass->highest_above_mask = -90.0;
        const auto above = [&](double t) { return above_mask(sat, prepared, t) > 0.0; };
        const auto look = [&](double t) {
            const double margin = above_mask(sat, prepared, t);
            pass->highest_above_mask = std::max(pass->highest_above_mask, margin);
            return margin > 0.0;
        };
        bool first = false;
        const auto changes = find_changes(aos, los, k_mask_step, k_change_threshold, look, above, &first);
        if (first) {
            const TrackPoint seen = seen_at(sat, prepared, aos);
            pass->mask_changes.push_back({aos, true, seen.azimuth, seen.elevation});
        }
        for (const FoundChange<bool>& change : changes) {
            const TrackPoint seen = seen_at(sat, prepared, change.t);
            pass->mask_changes.push_back({change.t, change.state, seen.azimuth, seen.elevation});
        }
        pass->highest_above_mask = std::max(pass->highest_above_mask, pass->peak.elevation -
                                            mask_elevation(schedule_->mask, pass->peak.azimuth));
        pass->clears = !pass->mask_changes.empty();
        if (pass->clears && pass->mask_changes.back().clear) {
            const TrackPoint last = seen_at(sat, prepared, los);
            pass->mask_changes.push_back({los, false, last.azimuth, last.elevation});
        }
    }

    // Each change of light between two track points, halved down to a
    // millisecond: the penumbra's and the umbra's margins change sign there.
    void find_shadow_events(const SatElements& sat, const OrbitState& prepared, SkyPass* pass) const
    {
        const std::vector<TrackPoint>& track = pass->track;
        for (std::size_t i = 1; i < track.size(); ++i) {
            for (const bool umbra : {false, true}) {
                const auto margin = [umbra](const TrackPoint& p) {
                    return umbra ? p.shadow.umbra_margin : p.shadow.penumbra_margin;
                };
                const bool before = margin(track[i - 1]) < 0.0;
                if (before == (margin(track[i]) < 0.0)) {
                    continue;
                }
                const double b = halved_change(track[i - 1].t, track[i].t, k_change_threshold, [&](double m) {
                    const ShadowMargins at = margins_at(sat, prepared, m);
                    return ((umbra ? at.umbra_margin : at.penumbra_margin) < 0.0) != before;
                });
                const ShadowChange change = umbra ? (before ? ShadowChange::umbra_out : ShadowChange::umbra_in)
                                                  : (before ? ShadowChange::penumbra_out : ShadowChange::penumbra_in);
                const TrackPoint seen = seen_at(sat, prepared, b);
                pass->shadow_events.push_back({b, change, seen.azimuth, seen.elevation});
            }
        }
        std::stable_sort(pass->shadow_events.begin(), pass->shadow_events.end(),
                         [](const ShadowEvent& x, const ShadowEvent& y) { return x.t < y.t; });
        // The events on the track, so that its drawing changes there.
        for (const ShadowEvent& e : pass->shadow_events) {
            const auto at = std::lower_bound(pass->track.begin(), pass->track.end(), e.t,
                                             [](const TrackPoint& p, double t) { return p.t < t; });
            pass->track.insert(at, look_at(sat, prepared, e.t));
        }
    }

    static void find_visibility(SkyPass* pass)
    {
        for (const TrackPoint& p : pass->track) {
            if (p.shadow.umbra_margin >= 0.0 && p.elevation > k_visible_elevation &&
                p.sun_elevation < k_dark_sun_elevation) {
                if (!pass->visible) {
                    pass->visible_from = p.t;
                }
                pass->visible = true;
                pass->visible_to = p.t;
            }
        }
    }

    // The highest point lies between the neighbours of the highest sample
    // (the elevation rises to it and falls after it); a golden-section
    // search narrows that bracket to a tenth of a second.
    void place_peak(const SatElements& sat, const OrbitState& prepared, SkyPass* pass) const
    {
        std::vector<TrackPoint>& track = pass->track;
        const auto top = std::max_element(track.begin(), track.end(), [](const TrackPoint& a, const TrackPoint& b) {
            return a.elevation < b.elevation;
        });
        const std::size_t i = static_cast<std::size_t>(top - track.begin());
        double a = track[i == 0 ? 0 : i - 1].t;
        double b = track[std::min(i + 1, track.size() - 1)].t;
        const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
        TrackPoint c = seen_at(sat, prepared, b - golden * (b - a));
        TrackPoint d = seen_at(sat, prepared, a + golden * (b - a));
        while (b - a > k_peak_resolution) {
            if (c.elevation > d.elevation) {
                b = d.t;
                d = c;
                c = seen_at(sat, prepared, b - golden * (b - a));
            } else {
                a = c.t;
                c = d;
                d = seen_at(sat, prepared, a + golden * (b - a));
            }
        }
        const TrackPoint found = c.elevation > d.elevation ? c : d;
        pass->peak = found.elevation > top->elevation ? look_at(sat, prepared, found.t) : *top;
        pass->highest = pass->peak.elevation;
        if (pass->peak.t != top->t) {
            const auto at = std::lower_bound(track.begin(), track.end(), pass->peak.t,
                                             [](const TrackPoint& p, double t) { return p.t < t; });
            track.insert(at, pass->peak);
        }
    }

    std::vector<PointingRow> pointing_rows(const SatElements& sat, const OrbitState& prepared,
                                           const SkyPass& pass) const
    {
        std::vector<PointingRow> rows;
        const std::vector<TrackPoint>& track = pass.track;
        std::size_t i = 0; // the first track point after the row before
        for (int k = 0;; ++k) {
            const double step = pass.listed.aos_time + k * pass.pointing_step;
            const double t = std::min(step, pass.listed.los_time);
            const TrackPoint look = seen_at(sat, prepared, t);
            // From the row before through the track points between to this row.
            bool north = false;
            if (!rows.empty()) {
                double azimuth = rows.back().azimuth;
                for (; i < track.size() && track[i].t < t; ++i) {
                    north = north || crosses_north(azimuth, track[i].azimuth);
                    azimuth = track[i].azimuth;
                }
                north = north || crosses_north(azimuth, look.azimuth);
            }
            while (i < track.size() && track[i].t <= t) {
                ++i; // a track point at the row's own time is the row
            }
            rows.push_back({t, look.azimuth, look.elevation, look.range, north, look.range_rate});
            if (t >= pass.listed.los_time) {
                return rows;
            }
        }
    }

    // The shortest turn from a to b passes north.
    static bool crosses_north(double a, double b)
    {
        const double turn = std::remainder(b - a, 360.0);
        return a + turn < 0.0 || a + turn >= 360.0;
    }

    SkySchedule* schedule_;
    SunTable sun_; // the Sun over the span, from begin
};

} // namespace

void find_sky_passes(const StationState& place, const SatelliteTables& rows, double start_time,
                     SkySchedule* schedule)
{
    schedule->start_time = start_time;
    schedule->entries_beyond = rows.sat_entries_beyond;
    schedule->text.clear();
    schedule->satellites.clear();
    SkySink sink(schedule);
    char time_text[16] = {};
    write_satellite_schedules(sink, place, rows, start_time, time_text);
    // A satellite without a pass: up all along, or never up.
    const double gmst_at_day_0 = schedule->gmst_at_day_0;
    for (SkySatellite& sat : schedule->satellites) {
        if (!sat.passes.empty() || !sat.refusal.empty()) {
            continue;
        }
        const OrbitState prepared = prepared_orbit(sat.elements, start_time, place.station_lat);
        const OnOrbit on = on_orbit_at(sat.elements, prepared, start_time);
        const Position p = position_at(sat.elements, prepared, on, start_time, gmst_at_day_0, place);
        const LookAngles look = look_angles_of(p.range_x, p.range_y, p.range_z, place);
        sat.at_start = {start_time, look.azimuth, look.elevation};
        sat.above_all_along = p.horizon_dot > 0.0;
    }
}

bool schedule_start(std::string_view schedule_text, double year, double* start_time, std::string* start_text)
{
    const std::string_view first = schedule_text.substr(0, schedule_text.find('\n'));
    const std::string_view mark = " FROM EPOCH ";
    const std::size_t at = first.rfind(mark);
    if (first.rfind("SCHEDULE FOR SATELLITE ", 0) != 0 || at == std::string_view::npos ||
        first.size() - at - mark.size() != 14) {
        return false;
    }
    char text[16] = {};
    std::memcpy(text, first.data() + at + mark.size(), 14);
    *start_text = std::string(text, 14);
    double t = 0.0;
    if (!text_to_day_number(text, &t, year)) {
        return false;
    }
    *start_time = t;
    return true;
}
