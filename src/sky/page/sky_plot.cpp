// A pass's sky plot: the track on the horizon plane seen from below (north
// up, east right), its times along it, and the pointing table.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "sky/page/page_parts.h"

namespace page {

namespace {

// plot() writes its viewBox as the literal 0 0 250 250, so a change of size has to be made there
// too.
constexpr double k_size = 250.0;   // the plot's box
constexpr double k_centre = 125.0;
constexpr double k_radius = 100.0; // the horizon
// Sets the thinning step in plot(), not a hard limit: each run of light also keeps its own last
// point.
constexpr std::size_t k_most_drawn = 40; // track points drawn

struct Point {
    double x;
    double y;
};

// polar_point works from the plot's centre; the shift puts the result in the box's units, as
// sky_grid does by hand for the mask.
Point plot_point(double azimuth, double elevation)
{
    Point p{};
    polar_point(azimuth, elevation, k_radius, &p.x, &p.y);
    return {p.x + k_centre, p.y + k_centre};
}

// Where text is drawn, as a box in the plot's units, to keep labels apart.
struct Box {
    double left;
    double top;
    double right;
    double bottom;
    // The comparisons are strict, so boxes that only share an edge don't meet: one ending at 30
    // leaves room for one starting at 30.
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The boxes of the grid's own labels (below), with a margin.
std::vector<Box> grid_label_boxes()
{
    // In order N, S, E, W, then the 30 and 60 degree labels. These follow the positions in
    // sky_labels and must move with them: N has its baseline at y = 17 and its box runs from 5 to
    // 23.
    return {{k_centre - 8, k_centre - k_radius - 20, k_centre + 8, k_centre - k_radius - 2},
            {k_centre - 8, k_centre + k_radius + 2, k_centre + 8, k_centre + k_radius + 20},
            {k_centre + k_radius + 2, k_centre - 10, k_size, k_centre + 8},
            {0, k_centre - 10, k_centre - k_radius - 2, k_centre + 8},
            {k_centre + 1, k_centre - k_radius * 2.0 / 3.0 + 1, k_centre + 26, k_centre - k_radius * 2.0 / 3.0 + 16},
            {k_centre + 1, k_centre - k_radius / 3.0 + 1, k_centre + 26, k_centre - k_radius / 3.0 + 16}};
}

// The track interpolated at t (the shorter way round in azimuth).
TrackPoint track_at(const std::vector<TrackPoint>& track, double t)
{
    // The track must be in order of time and not empty. A time outside it gives the end point
    // unchanged, with that point's own t.
    const auto after = std::lower_bound(track.begin(), track.end(), t,
                                        [](const TrackPoint& p, double v) { return p.t < v; });
    if (after == track.begin()) {
        return track.front();
    }
    if (after == track.end()) {
        return track.back();
    }
    const TrackPoint& a = *(after - 1);
    const TrackPoint& b = *after;
    // lower_bound leaves a.t < t <= b.t, so the divisor is above zero even where the track repeats
    // a time.
    const double f = (t - a.t) / (b.t - a.t);
    // From 350 to 10 degrees the plain difference is -340, and remainder makes it +20. Halfway is
    // then 360, so the azimuth returned may lie outside 0 to 360.
    const double turn = std::remainder(b.azimuth - a.azimuth, 360.0);
    // Position only: range rate and shadow are not interpolated, so don't read them from this
    // result.
    return {t, a.azimuth + f * turn, a.elevation + f * (b.elevation - a.elevation)};
}

// Minutes between marks: every minute of a short pass, fewer on long ones.
double minute_step(double minutes, int most)
{
    // Takes the first step that gives no more than `most` marks. A 12 minute pass with most = 5
    // tries 12, then 6, then 2.4, and gets 5 minutes; with most = 30 it gets 1.
    for (const double every : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0}) {
        if (minutes / every <= most) {
            return every;
        }
    }
    // Past the table the step stays at 240 minutes, and the number of marks may exceed `most`.
    return 240.0;
}

// A dot at every whole minute (or 5, 10, ... on long passes).
std::string minute_marks(const SkyPass& pass)
{
    const SchedulePass& p = pass.listed;
    // Times are in days, hence 1440 to get minutes.
    const double every = minute_step((p.los_time - p.aos_time) * 1440.0, 30);
    std::string d;
    long x0 = 0;
    long y0 = 0;
    // Marks fall on multiples of the step, not at intervals from AOS, and the first is strictly
    // after AOS. With AOS at minute 603.4 and a step of 5, floor gives 600 and the first mark is
    // 605.
    for (double m = std::floor(p.aos_time * 1440.0 / every) * every + every; m < p.los_time * 1440.0; m += every) {
        const TrackPoint at = track_at(pass.track, m / 1440.0);
        const Point q = plot_point(at.azimuth, at.elevation);
        const long x = std::lround(q.x);
        const long y = std::lround(q.y);
        // h0 is a line of no length, which shows as a dot only if the stroke has a cap. Each move
        // is the difference of two rounded positions, so rounding errors don't add up along the
        // path.
        d += format(d.empty() ? "M%ld %ldh0" : "m%ld %ldh0", x - x0, y - y0);
        x0 = x;
        y0 = y;
    }
    // A pass that holds no multiple of the step gets no element at all.
    return d.empty() ? d : "<path class=\"tick\" d=\"" + d + "\"/>";
}

// Times along the track, set off to the outer side of it, as many as fit
// without meeting each other or the grid's labels.
std::string time_labels(const SkyPass& pass, const Clock& clock)
{
    const SchedulePass& p = pass.listed;
    // The same grid of times as minute_marks but at most 5 up to the table's end, so the labels
    // are usually sparser than the dots.
    const double every = minute_step((p.los_time - p.aos_time) * 1440.0, 5);
    // The grid's labels are entered first, so a time gives way to them and never the reverse.
    std::vector<Box> taken = grid_label_boxes();
    std::string svg;
    for (double m = std::floor(p.aos_time * 1440.0 / every) * every + every; m < p.los_time * 1440.0; m += every) {
        const double t = m / 1440.0;
        const TrackPoint at = track_at(pass.track, t);
        const Point q = plot_point(at.azimuth, at.elevation);
        // A point 10 seconds ahead gives the track's direction here. The normal to that direction
        // is the way the label is set off.
        const TrackPoint ahead = track_at(pass.track, t + 10.0 / k_seconds_per_day);
        const Point r = plot_point(ahead.azimuth, ahead.elevation);
        double nx = -(r.y - q.y);
        double ny = r.x - q.x;
        const double length = std::hypot(nx, ny);
        // The two points coincide where the track stands still or where track_at has run into its
        // last point. There is no direction then, and dividing by the length would give NaN
        // coordinates.
        if (length < 1e-9) {
            continue;
        }
        nx /= length;
        ny /= length;
        // A negative product with the line from the centre means that the normal points inwards,
        // so it is turned round. At (185, 125) a normal of (-1, 0) gives -60 and becomes (1, 0).
        if (nx * (q.x - k_centre) + ny * (q.y - k_centre) < 0.0) {
            nx = -nx;
            ny = -ny;
        }
        // Cut to five characters, as the box below allows one fixed width for every label.
        const std::string text = clock.time(t, false).substr(0, 5);
        const double width = 30.0;
        // Eight units off the track; the 3.5 lowers the baseline so that the text sits about level
        // with its point.
        const double x = q.x + nx * 8.0;
        const double y = q.y + ny * 8.0 + 3.5;
        // Text beside the track grows away from it; where the normal is within about 20 degrees of
        // vertical (sine 0.35) it is centred instead.
        const char* anchor = nx > 0.35 ? "start" : nx < -0.35 ? "end" : "middle";
        // The box's left edge has to follow the anchor chosen above. For the point (185, 125) with
        // normal (1, 0), x is 193 and the box runs from 191 to 225, just short of the E label's
        // box at 227.
        const double left = nx > 0.35 ? x : nx < -0.35 ? x - width : x - width / 2.0;
        const Box box{left - 2.0, y - 11.0, left + width + 2.0, y + 3.0};
        // A label that doesn't fit is dropped, not moved, so earlier times win over later ones.
        // Its dot from minute_marks stays.
        if (box.left < 0.0 || box.right > k_size || box.top < 0.0 || box.bottom > k_size ||
            std::any_of(taken.begin(), taken.end(), [&](const Box& b) { return b.meets(box); })) {
            continue;
        }
        // Only labels really drawn take up room.
        taken.push_back(box);
        svg += format("<text class=\"at\" x=\"%.0f\" y=\"%.0f\" text-anchor=\"%s\">%s</text>", x, y, anchor,
                      text.c_str());
    }
    return svg;
}

enum class Mark { aos, max, los };

// AOS a dot, LOS a square, MAX a diamond.
std::string mark(Mark kind, const TrackPoint& p)
{
    const Point q = plot_point(p.azimuth, p.elevation);
    if (kind == Mark::aos) {
        return format("<circle cx=\"%.0f\" cy=\"%.0f\" r=\"4\"/>", q.x, q.y);
    }
    if (kind == Mark::los) {
        // A rect is placed by its corner, so half its side comes off to centre it on the point.
        return format("<rect x=\"%.0f\" y=\"%.0f\" width=\"7\" height=\"7\"/>", q.x - 3.5, q.y - 3.5);
    }
    // Starts at the top corner, 5 above the point, and goes round by the right, the bottom and the
    // left.
    return format("<path class=\"max\" d=\"M%.0f %.0fl5 5l-5 5l-5-5z\"/>", q.x, q.y - 5.0);
}

// The compass letters and the labels of the 30 and 60 degree rings.
std::string sky_labels()
{
    // The y values are baselines, not tops. The group opened here is closed by the last format
    // below, and grid_label_boxes must cover whatever is placed here.
    return format("<g class=\"sky-labels\"><text x=\"%.0f\" y=\"%.0f\">N</text><text x=\"%.0f\" y=\"%.0f\">S</text>",
                  k_centre, k_centre - k_radius - 8.0, k_centre, k_centre + k_radius + 18.0) +
           format("<text class=\"e\" x=\"%.0f\" y=\"%.0f\">E</text><text class=\"w\" x=\"%.0f\" y=\"%.0f\">W</text>",
                  k_centre + k_radius + 8.0, k_centre + 4.0, k_centre - k_radius - 8.0, k_centre + 4.0) +
           format("<text class=\"ringl\" x=\"%.1f\" y=\"%.1f\">30&#176;</text>", k_centre + 3.0,
                  k_centre - k_radius * 2.0 / 3.0 + 12.0) +
           format("<text class=\"ringl\" x=\"%.1f\" y=\"%.1f\">60&#176;</text></g>", k_centre + 3.0,
                  k_centre - k_radius / 3.0 + 12.0);
}

std::string plot(const Listed& l, const Clock& clock)
{
    const SkyPass& pass = *l.pass;
    std::string svg = format("<svg viewBox=\"0 0 250 250\" role=\"img\" "
                             "aria-label=\"track of pass %d\"><use href=\"#sky-grid\"/>",
                             l.number);
    // The track in runs of light, each a path of whole units, each step
    // from the one before: sunlit (and penumbra) solid, the umbra dashed.
    const std::vector<TrackPoint>& track = pass.track;
    // Rounded up: 40 points give a step of 1, 41 give 2 and 100 give 3.
    const std::size_t every = std::max<std::size_t>(1, (track.size() + k_most_drawn - 1) / k_most_drawn);
    const auto dark = [](const TrackPoint& p) { return p.shadow.umbra_margin < 0.0; };
    // Written as from + 1 < size so that an empty track doesn't wrap below zero; a track of one
    // point draws no line.
    for (std::size_t from = 0; from + 1 < track.size();) {
        std::size_t to = from + 1;
        // With light, light, dark, dark, dark the first run is points 0 to 2 and the second 2 to
        // 4. `to` is always past `from`, so the outer loop moves on each time.
        while (to + 1 < track.size() && dark(track[to]) == dark(track[from])) {
            ++to;
        }
        // from .. to: the run and the first point of the next, so that the
        // runs meet.
        std::string d;
        long x0 = 0;
        long y0 = 0;
        // The min makes the walk land exactly on `to` whatever the step: from 0 to 7 by 3 it
        // visits 0, 3, 6 and 7. Without it the runs would not meet and the break would not be
        // reached.
        for (std::size_t i = from;; i = std::min(i + every, to)) {
            const Point q = plot_point(track[i].azimuth, track[i].elevation);
            const long x = std::lround(q.x);
            const long y = std::lround(q.y);
            // One "l" serves all the pairs after it. A minus sign separates numbers by itself, so
            // a space is written only before a value that is not negative, as in "M120 80l 3-2".
            d += i == from ? format("M%ld %ldl", x, y)
                           : format("%s%ld%s%ld", x - x0 < 0 ? "" : " ", x - x0, y - y0 < 0 ? "" : " ", y - y0);
            x0 = x;
            y0 = y;
            if (i == to) {
                break;
            }
        }
        // The run takes its style from its first point, as its last one may belong to the next
        // run.
        svg += std::string(dark(track[from]) ? "<path class=\"track dark\" d=\"" : "<path class=\"track\" d=\"") + d +
               "\"/>";
        from = to;
    }
    // SVG paints in this order, so the marks lie over the track and the times over the marks.
    // front() and back() need a track that is not empty.
    svg += minute_marks(pass) + mark(Mark::aos, pass.track.front()) + mark(Mark::los, pass.track.back()) +
           mark(Mark::max, pass.peak) + time_labels(pass, clock);
    // The compass and ring labels over the track, so that it never hides
    // them; written out in every plot, as a browser styles a label drawn
    // through <use> apart from the page (black on the dark theme).
    return svg + sky_labels() + "</svg>";
}

// Fixed columns in a preformatted block: the lightest form of a table
// that can run to some thousands of rows on a page.
std::string pointing_table(const SkySatellite& sat, const SkyPass& pass, const Clock& clock)
{
    // Whole seconds, so that the rows' times below are exact sums.
    const long step = std::lround(pass.pointing_step * k_seconds_per_day);
    const bool radio = sat.radio.any();
    // "UTC" is padded to the length of "local", which keeps the headings in the same columns for
    // both clocks.
    std::string html = "<details><summary>pointing</summary><pre>" + std::string(clock.local ? "local" : "UTC  ") +
                       "       az    el    km" + (radio ? "    kHz" : "") + ", every " +
                       (step < 60 ? format("%ld s\n", step) : format("%ld min\n", step / 60));
    // Each row's time from AOS's second, so that the steps read as whole
    // steps; LOS as the schedule writes it.
    const std::time_t aos = instant_of(pass.listed.aos_time, clock.year);
    for (std::size_t k = 0; k < pass.pointing.size(); ++k) {
        const PointingRow& row = pass.pointing[k];
        // With a step of 30 s row 3 is AOS + 90 s, whatever fraction its own t carries. This
        // relies on the rows being evenly spaced from AOS; only the last, which may come after a
        // shorter step, is timed from its own t.
        const std::time_t at = k + 1 == pass.pointing.size() ? instant_of(row.t, clock.year)
                                                             : aos + static_cast<std::time_t>(k) * step;
        // 359.6 would round to 360, so it is written as 0.
        const double azimuth = std::round(row.azimuth) == 360.0 ? 0.0 : std::round(row.azimuth);
        html += clock.time_at(at) + format(" %4.0f %5.1f %5.0f", azimuth, row.elevation, row.range) +
                (radio ? format(" %+6.1f", primary_shift(sat.radio, row.range_rate) / 1000.0) : std::string()) +
                (row.crosses_north ? " <b>crosses north</b>\n" : "\n");
    }
    return html + "</pre></details>";
}

std::string caption(const Listed& l, const Clock& clock)
{
    const SkyPass& pass = *l.pass;
    const SchedulePass& p = pass.listed;
    // Rise and set directions come from the track's ends and the highest point from pass.peak, so
    // the track must not be empty.
    std::string html = "<b>" + html_text(l.sat->name) + "</b> " + clock.day(p.aos_time) + "<br>rises " +
                       clock.time(p.aos_time) + " " + compass(pass.track.front().azimuth) + "<br>highest " +
                       clock.time(pass.peak.t) + format(" <b>%.0f&#176;</b> ", pass.peak.elevation) +
                       compass(pass.peak.azimuth) + "<br>sets " + clock.time(p.los_time) + " " +
                       compass(pass.track.back().azimuth) + "<br>" + duration_text(p.los_time - p.aos_time);
    // A page in local time repeats the pass's ends in UTC; on a UTC page that would say the same
    // thing twice.
    if (clock.local) {
        html += " <span class=\"muted\">&#183; UTC " + utc_time(p.aos_time, l.year).substr(0, 5) + " to " +
                utc_time(p.los_time, l.year).substr(0, 5) + "</span>";
    }
    // A pass that is clear of the station's horizon throughout, with no changes, gets no line
    // about it.
    if (!pass.mask_changes.empty() || !pass.clears) {
        html += "<br>";
        if (!pass.clears) {
            html += "<b>hidden</b> behind the station's horizon all along";
        }
        for (std::size_t k = 0; k < pass.mask_changes.size(); ++k) {
            // Changes are joined in the order stored, with no comma before the first, for example
            // "clears 10:02, hidden 10:09".
            const MaskChange& m = pass.mask_changes[k];
            html += std::string(k == 0 ? "" : ", ") + (m.clear ? "clears " : "hidden ") + clock.time(m.t);
        }
        if (pass.clears) {
            html += format(" &#183; up to %.0f&#176; above the horizon", pass.highest_above_mask);
        }
    }
    html += "<br>" + light_story(pass, clock);
    if (pass.visible) {
        html += "<br><b>visible</b> " + clock.time(pass.visible_from, false) + " to " + clock.time(pass.visible_to, false);
    }
    // The list's row must carry the id "row-" plus the same identity for this link to work.
    return html + " &#183; <a href=\"#row-" + l.identity + "\">in the list</a>";
}

// The shift of the primary frequency through the pass, kHz against time.
std::string doppler_curve(const SkySatellite& sat, const SkyPass& pass)
{
    constexpr double w = 250.0;
    constexpr double h = 90.0;
    constexpr double left = 4.0;
    constexpr double right = 246.0;
    constexpr double top = 16.0;
    constexpr double bottom = 74.0;
    // A floor of 1 Hz keeps the division in y() from being by zero when the range rate is zero
    // throughout.
    double most = 1.0; // Hz
    // The scale is taken over every point, not just those drawn, so that the curve stays between
    // top and bottom.
    for (const TrackPoint& p : pass.track) {
        most = std::max(most, std::fabs(primary_shift(sat.radio, p.range_rate)));
    }
    const double t0 = pass.listed.aos_time;
    // Must be above zero, as x() divides by it.
    const double span = pass.listed.los_time - t0;
    const auto x = [&](double t) { return left + (t - t0) / span * (right - left); };
    // SVG's y grows downwards, so a positive shift is subtracted: no shift lies at 45, +most at 16
    // and -most at 74.
    const auto y = [&](double shift) { return (top + bottom) / 2.0 - shift / most * (bottom - top) / 2.0; };
    std::string d;
    // The step is rounded down here, so up to 79 points are drawn one by one, and 100 points go by
    // twos.
    for (std::size_t i = 0; i < pass.track.size(); i += std::max<std::size_t>(1, pass.track.size() / 40)) {
        d += format("%s%.0f %.0f", d.empty() ? "M" : "L", x(pass.track[i].t), y(primary_shift(sat.radio, pass.track[i].range_rate)));
    }
    // The thinned loop may stop short of the end, so the last point is always added; if it was
    // drawn already, this adds a line of no length.
    d += format("L%.0f %.0f", x(pass.track.back().t), y(primary_shift(sat.radio, pass.track.back().range_rate)));
    bool uplink = false;
    // Also sets `uplink`, which chooses between "send" and "tune" in the caption.
    const double f = primary_frequency(sat.radio, &uplink);
    const double first = primary_shift(sat.radio, pass.track.front().range_rate) / 1000.0;
    const double last = primary_shift(sat.radio, pass.track.back().range_rate) / 1000.0;
    return format("<svg class=\"doppler\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" aria-label=\"Doppler shift of "
                  "pass\">",
                  w, h) +
           k_paper +
           format("<path class=\"grid\" d=\"M%.0f %.0fH%.0f\"/>", left, y(0.0), right) +
           "<path class=\"curve\" d=\"" + d + "\"/>" +
           format("<text class=\"at\" x=\"%.0f\" y=\"11\">%s %.3f MHz: %+.1f kHz</text>", left,
                  uplink ? "send" : "tune", f / 1e6, first) +
           format("<text class=\"at\" x=\"%.0f\" y=\"86\" text-anchor=\"end\">%+.1f kHz at LOS</text></svg>",
                  right, last);
}

// The frequencies to use at rise, highest point and set, and the FM
// channels.
std::string radio_text(const SkySatellite& sat, const SkyPass& pass, const Clock& clock, const PageOptions& options)
{
    const Radio& radio = sat.radio;
    // Rise, highest point and set, in the order that the note under the frequencies gives.
    const double rates[3] = {pass.track.front().range_rate, pass.peak.range_rate, pass.track.back().range_rate};
    std::string html = "<p class=\"radio\">";
    for (const double f : radio.down) {
        // The nominal frequency to 1 kHz, the corrected ones to 100 Hz.
        html += format("down %.3f: tune %.4f, %.4f, %.4f MHz<br>", f / 1e6, downlink_heard(f, rates[0]) / 1e6,
                       downlink_heard(f, rates[1]) / 1e6, downlink_heard(f, rates[2]) / 1e6);
    }
    for (const double f : radio.up) {
        html += format("up %.3f: send %.4f, %.4f, %.4f MHz<br>", f / 1e6, uplink_sent(f, rates[0]) / 1e6,
                       uplink_sent(f, rates[1]) / 1e6, uplink_sent(f, rates[2]) / 1e6);
    }
    // Needs both directions, and uses just the first frequency of each list as the pair.
    if (!radio.down.empty() && !radio.up.empty()) {
        const double up = radio.up.front();
        const double down = radio.down.front();
        html += format("own signal, uplink held (%s): %+.1f, %+.1f, %+.1f kHz<br>",
                       radio.inverting ? "inverting" : "not inverting",
                       own_signal_drift(up, down, radio.inverting, rates[0]) / 1000.0,
                       own_signal_drift(up, down, radio.inverting, rates[1]) / 1000.0,
                       own_signal_drift(up, down, radio.inverting, rates[2]) / 1000.0);
    }
    html += "<span class=\"muted\">at rise, highest point and set</span></p>";
    if (!radio.down.empty()) {
        // Channels are worked out for the first downlink only.
        const std::vector<ChannelStep> steps =
            channel_steps(pass, radio.down.front(), options.channel_step, k_most_channels);
        html += format("<details><summary>FM channels, %.3g kHz steps</summary><pre>", options.channel_step / 1000.0);
        // More steps than the limit is the sign of too many channels. The loop below tests the
        // same size, so either the note or the whole list is written, never part of a list.
        if (steps.size() > k_most_channels) {
            html += format("more than %zu channels in this pass; a coarser --fm-step gives fewer\n", k_most_channels);
        }
        for (std::size_t i = 0; i < steps.size() && steps.size() <= k_most_channels; ++i) {
            html += (i == 0 ? "from rise " : "from " + clock.time(steps[i].t) + " ") + format("%.3f\n", steps[i].frequency / 1e6);
        }
        html += "</pre></details>";
    }
    return html;
}

} // namespace

// The grid is defined once in an svg of no size, and each plot() draws it by its id. It must
// therefore be on any page that holds a plot, and the id must match the one there.
std::string sky_grid(const HorizonMask& mask)
{
    std::string svg = "<svg width=\"0\" height=\"0\" class=\"defs\" aria-hidden=\"true\"><defs><g id=\"sky-grid\">" + std::string(k_paper);
    // The station's horizon, shaded between it and the rim: the rim and
    // the horizon as one path, filled even-odd.
    if (mask.any()) {
        std::string d;
        // Rim first at elevation 0, then the mask, each closed by its own Z. With an even-odd fill
        // the area inside both is left open and only the band between them is shaded.
        for (const bool rim : {true, false}) {
            for (int a = 0; a <= 360; a += 2) {
                double x = 0.0;
                double y = 0.0;
                // A mask below the horizon counts as 0, which keeps its line from passing outside
                // the rim.
                polar_point(a, rim ? 0.0 : std::max(0.0, mask_elevation(mask, a)), k_radius, &x, &y);
                d += format("%s%.1f %.1f", a == 0 ? "M" : "L", k_centre + x, k_centre + y);
            }
            d += "Z";
        }
        svg += "<path class=\"mask\" d=\"" + d + "\"/>";
    }
    // Radii of 100, 66.7 and 33.3, for elevations of 0, 30 and 60 degrees.
    for (int ring = 0; ring < 3; ++ring) {
        svg += format("<circle class=\"ring\" cx=\"%.0f\" cy=\"%.0f\" r=\"%.1f\"/>", k_centre, k_centre,
                      k_radius * (3 - ring) / 3.0);
    }
    svg += format("<path class=\"ring\" d=\"M%.0f %.0fv%.0fM%.0f %.0fh%.0f\"/>", k_centre, k_centre - k_radius,
                  2.0 * k_radius, k_centre - k_radius, k_centre, 2.0 * k_radius);
    // Azimuth ticks every 30 degrees, outside the horizon.
    std::string ticks;
    for (int a = 0; a < 360; a += 30) {
        const double s = std::sin(a * k_pi / 180.0);
        const double c = std::cos(a * k_pi / 180.0);
        // Azimuth runs clockwise from the top, so sine goes with x and minus cosine with y: 90
        // degrees gives a tick from (225, 125) to (231, 125).
        ticks += format("M%.1f %.1fL%.1f %.1f", k_centre + k_radius * s, k_centre - k_radius * c,
                        k_centre + (k_radius + 6.0) * s, k_centre - (k_radius + 6.0) * c);
    }
    svg += "<path class=\"azt\" d=\"" + ticks + "\"/>";
    return svg + "</g></defs></svg>\n";
}

// A pass below k_grazing becomes a list item without plot or curve, any other a figure, so the
// caller has to put the two kinds in different containers. Both carry the id "pass-" plus identity
// that the timeline's bars link to.
std::string pass_figure(const Listed& l, const Clock& clock, const PageOptions& options)
{
    const char* cls = elevation_class(l.pass->highest, options);
    if (l.pass->highest < k_grazing) {
        return "<li id=\"pass-" + l.identity + "\" class=\"" + cls + "\">" + caption(l, clock) +
               (l.sat->radio.any() ? radio_text(*l.sat, *l.pass, clock, options) : std::string()) +
               pointing_table(*l.sat, *l.pass, clock) + "</li>\n";
    }
    // Without a radio both the Doppler curve and the frequencies are left out, so neither is asked
    // for a primary frequency that doesn't exist.
    const bool radio = l.sat->radio.any();
    return "<figure id=\"pass-" + l.identity + "\" class=\"" + cls + "\">" + plot(l, clock) +
           (radio ? doppler_curve(*l.sat, *l.pass) : std::string()) + "<figcaption>" + caption(l, clock) +
           "</figcaption>" + (radio ? radio_text(*l.sat, *l.pass, clock, options) : std::string()) +
           pointing_table(*l.sat, *l.pass, clock) + "</figure>\n";
}

} // namespace page
