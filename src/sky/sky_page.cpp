/*
 * Builds the HTML page as one string, from a schedule whose passes and tracks are already
 * computed. The passes to show are chosen, sorted by AOS and numbered once, and that one list
 * feeds the timeline, the table and the sky plots, so a number links the same pass in all three.
 * Drawing is SVG text made with a small printf helper, while names and other free text go through
 * html_text and are joined outside it. Times are in UT from day numbers; when a zone is given,
 * local times are added through functions that read TZ, which therefore has to be set before the
 * page is drawn.
 */
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "sky/sky.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

// printf into a string.
std::string format(const char* pattern, ...)
{
    // vsnprintf cuts the result at 511 bytes without a word. Text of unknown length, such as
    // names, warnings and schedule lines, is therefore joined with + outside this function and not
    // passed to it.
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// The text has the form "21DEC26 175311", which fits the buffer with its terminating null. Callers
// cut it by position: the first 7 characters are the date, and those from index 8 the time of day.
std::string date_text(double t, double year)
{
    char text[16] = {};
    day_number_to_text(t, year, text);
    return text;
}

// The schedule's time of day, "212655".
std::string time_of_day(double t, double year)
{
    // Index 8 is just past the date and the blank, so "21DEC26 212655" gives "212655".
    return date_text(t, year).substr(8);
}

// A local time with its zone's abbreviation: "12-21 18:55 CET", or without
// the date "18:55 CET".
std::string local_text(double t, double year, bool with_date = true)
{
    const std::time_t instant = instant_of(t, year);
    // From "2026-12-21 18:55:11" the six characters at index 5 are "12-21 ", with the blank that
    // separates the date from the clock time.
    return (with_date ? clock_text(instant, true).substr(5, 6) : std::string()) + local_clock(instant);
}

// Returns the CSS class that colours a bar. A limit belongs to the class above it: with limits 10
// and 30, 9.9 is low, 10 is mid and 30 is high.
const char* elevation_class(double highest, const PageOptions& options)
{
    return highest < options.low_class ? "el-low" : highest < options.high_class ? "el-mid" : "el-high";
}

// What the DX/EL value is: "57 EL", "7949 km to the far edge", ...
std::string value_text(const SchedulePass& p)
{
    // The unit depends on max_case: 2 is an elevation in degrees, 0 a DX distance, and any other
    // value is shown as coverage in km. The elevation is the one at the schedule's MAX moment, so
    // it can differ from the highest elevation in the same table row.
    if (p.max_case == 2) {
        return format("%.0f&#176; at MAX", p.value);
    }
    return format(p.max_case == 0 ? "DX %.0f km at apogee" : "coverage %.0f km", p.value);
}

// Points into the schedule's own vectors and copies nothing, so the schedule must outlive the list
// and its vectors must not change meanwhile.
struct Listed {
    const SkySatellite* sat;
    const SkyPass* pass;
    int number;  // in time order, from 1
    double year; // the base year of its day numbers
};

// Makes the one list that all drawings share. A pass whose highest elevation equals the minimum is
// kept.
std::vector<Listed> shown_passes(const SkySchedule& schedule, const PageOptions& options)
{
    std::vector<Listed> shown;
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (pass.highest >= options.min_elevation) {
                shown.push_back({&sat, &pass, 0, schedule.station.base_year});
            }
        }
    }
    // The satellites are walked one after another, so the list has to be sorted into time order.
    // The stable sort keeps passes with equal AOS in the schedule's order, which makes their
    // numbers repeatable.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Listed& a, const Listed& b) { return a.pass->listed.aos_time < b.pass->listed.aos_time; });
    // Numbers are given after filtering and sorting, so they run from 1 without gaps. They also
    // become the pass-N anchors, and a different minimum elevation can give the same pass another
    // number.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i].number = static_cast<int>(i) + 1;
    }
    return shown;
}

// The class names here must match those written by the drawing functions, among them the three
// from elevation_class. The text is joined to the page as it is and never used as a printf
// pattern, so its percent signs need no doubling.
const char* const k_style = R"(
:root{--fg:#1b1b1b;--bg:#fff;--muted:#666;--grid:#ccc;--low:#E69F00;--mid:#56B4E9;--high:#0072B2;--edge:#333}
@media (prefers-color-scheme:dark){:root{--fg:#e4e4e4;--bg:#141414;--muted:#9a9a9a;--grid:#444;--edge:#ddd}}
body{font:14px/1.4 system-ui,sans-serif;color:var(--fg);background:var(--bg);margin:1.5em auto;max-width:1240px;padding:0 1em}
h1{font-size:1.5em;margin:.2em 0}h2{font-size:1.2em;margin-top:1.6em}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}td,th{padding:.15em .6em;text-align:left;border-bottom:1px solid var(--grid)}
.num{text-align:right}.muted{color:var(--muted)}.warn{color:#b35900}
svg{display:block;max-width:100%;height:auto}svg text{fill:var(--fg);font-size:12px}
.grid{stroke:var(--grid);stroke-width:1}.day{stroke:var(--muted);stroke-width:1}.span-end{stroke:var(--fg);stroke-dasharray:4 3}
.bar{stroke:var(--edge);stroke-width:.5}.el-low{fill:var(--low)}.el-mid{fill:var(--mid)}.el-high{fill:var(--high)}
.cut{fill:var(--fg)}.up{fill:url(#hatch);stroke:var(--edge);stroke-width:.5}#hatch path{stroke:var(--muted)}
.ring{fill:none;stroke:var(--grid)}.track{fill:none;stroke:var(--fg);stroke-width:1.6}
.tick{stroke:var(--muted);stroke-width:3;stroke-linecap:round}.aos{fill:#009E73}.los{fill:#D55E00}.max{fill:var(--fg)}
.legend span{display:inline-block;width:1.2em;height:.8em;margin:0 .3em 0 1em;vertical-align:middle;border:1px solid var(--edge)}
.legend .el-low{background:var(--low)}.legend .el-mid{background:var(--mid)}.legend .el-high{background:var(--high)}
.plots{display:flex;flex-wrap:wrap;gap:1em}figure{margin:0;width:260px}figcaption{font-size:12px}
@media print{figure,svg,tr{break-inside:avoid}body{max-width:none}}
)";

// ---- Timeline ----

constexpr double k_left = 170.0;  // the names' column
// The plot ends 20 units before the drawing's width, which leaves room for half of a centred label
// at the last tick.
constexpr double k_right = 1180.0;
constexpr double k_width = 1200.0;
constexpr double k_top = 30.0;    // the row of the span's end mark
// A bar is 14 high and starts 4 below the top of its row, so 4 units stay free beneath it.
constexpr double k_row = 22.0;

// Maps a day number linearly to a horizontal position. The end must be later than the start, or
// the division fails; timeline makes the span at least three days. On a span of exactly three
// days, the middle falls at 170 + 0.5 * 1010 = 675.
struct Axis {
    double from;
    double to;
    double year; // the base year of the day numbers
    double x(double t) const { return k_left + (t - from) / (to - from) * (k_right - k_left); }
};

// Draws in two rounds: first each satellite's name, row line and any remark, then the bars of the
// shown passes on top of them.
std::string timeline_rows(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown,
                          const Axis& axis)
{
    std::string svg;
    for (std::size_t r = 0; r < schedule.satellites.size(); ++r) {
        const SkySatellite& sat = schedule.satellites[r];
        const double y = k_top + k_row * static_cast<double>(r);
        svg += format("<text x=\"%.0f\" y=\"%.1f\">", 4.0, y + 15.0) + html_text(sat.name) + "</text>";
        svg += format("<line class=\"grid\" x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" y2=\"%.1f\"/>", k_left, k_right,
                      y + k_row, y + k_row);
        // Tested before the empty list of passes, because a satellite that stays up has no passes
        // either and would otherwise be labelled as having none.
        if (sat.above_all_along) {
            svg += format("<rect class=\"up\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"14\"><title>", k_left,
                          y + 4.0, k_right - k_left) +
                   html_text(sat.name) +
                   format(" is above the horizon all along: azimuth %.0f&#176;, elevation %.0f&#176;</title></rect>",
                          sat.at_start.azimuth, sat.at_start.elevation);
        } else if (sat.passes.empty()) {
            // This looks at all passes found, not at the shown ones. A satellite whose passes are
            // all under the minimum elevation therefore gets a bare row without this text.
            svg += format("<text class=\"muted\" x=\"%.0f\" y=\"%.1f\">", k_left + 6.0, y + 15.0) +
                   (sat.refusal.empty() ? "no pass in these three days"
                                        : "not scheduled: its elements cannot be carried (see below)") +
                   "</text>";
        }
    }
    for (const Listed& l : shown) {
        const SchedulePass& p = l.pass->listed;
        // The row is the satellite's index in the schedule, taken from its address. This holds
        // only while l.sat points into this same satellites vector.
        const auto r = static_cast<std::size_t>(l.sat - schedule.satellites.data());
        const double y = k_top + k_row * static_cast<double>(r) + 4.0;
        // A pass already under way at the start has its bar clipped to the left edge of the axis,
        // and the notch drawn below marks it.
        const bool cut = p.aos_time < axis.from;
        const double x0 = axis.x(std::max(p.aos_time, axis.from));
        // Keeps very short passes visible. On a three-day axis one unit is about 4.3 minutes, so a
        // 2-minute pass would be less than half a unit wide.
        const double x1 = std::max(axis.x(p.los_time), x0 + 1.0);
        // The data attributes carry the true AOS and LOS, not the clipped ones. Eight decimals of
        // a day are steps of about a millisecond.
        svg += format("<a href=\"#pass-%d\"><rect class=\"bar %s\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"14\" "
                      "data-aos=\"%.8f\" data-los=\"%.8f\" data-line=\"",
                      l.number, elevation_class(l.pass->highest, options), x0, y, x1 - x0, p.aos_time, p.los_time) +
               html_text(l.pass->line) + "\"><title>" + html_text(l.sat->name) + " " + date_text(p.aos_time, l.year) +
               " to " + time_of_day(p.los_time, l.year) + format(" UT, highest %.0f&#176;", l.pass->highest) +
               (cut ? ", in progress at the start" : "") + "</title></rect></a>";
        if (cut) {
            // A small triangle pointing right, as high as the bar, with its flat side on the bar's
            // left edge.
            svg += format("<path class=\"cut\" d=\"M%.1f %.1fl6 7l-6 7z\"/>", x0, y);
        }
    }
    return svg;
}

// Day lines with their dates, 6-hour ticks, in UT; below, the local axis.
std::string timeline_axes(const PageOptions& options, const Axis& axis, double rows_bottom)
{
    std::string svg;
    // Starts at the first quarter day not before the axis: 355.745 * 4 = 1422.98 rounds up to
    // 1423, which is 355.75 or 18 UT. Quarters are exact in binary, so adding 0.25 gathers no
    // error.
    for (double q = std::ceil(axis.from * 4.0) / 4.0; q <= axis.to; q += 0.25) {
        const double x = axis.x(q);
        const bool midnight = std::fabs(q - std::round(q)) < 1e-9;
        svg += format("<line class=\"%s\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" y2=\"%.1f\"/>", midnight ? "day" : "grid", x,
                      x, k_top, rows_bottom + (midnight ? 6.0 : 3.0));
        if (midnight) {
            svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", x, rows_bottom + 20.0) +
                   date_text(q, axis.year).substr(0, 7) + "</text>";
        } else {
            // The fraction of the day in hours: 0.25 is printed as 06 and 0.75 as 18.
            svg += format("<text class=\"muted\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%02.0f</text>", x,
                          rows_bottom + 20.0, (q - std::floor(q)) * 24.0);
        }
    }
    svg += format("<text class=\"muted\" x=\"%.0f\" y=\"%.1f\">UT</text>", 4.0, rows_bottom + 20.0);
    // The second axis lies 20 units under the UT labels, and timeline adds the same 20 units to
    // the height under the same condition.
    if (!options.zone.empty()) {
        const double y = rows_bottom + 40.0;
        // The zone's abbreviation and offset, at both ends when they differ.
        const std::string first = zone_mark(instant_of(axis.from, axis.year));
        // The two marks differ when the clocks change within the span, and then both are shown, as
        // "CET, UTC+1 / CEST, UTC+2".
        const std::string last = zone_mark(instant_of(axis.to, axis.year));
        svg += format("<text class=\"muted\" x=\"%.0f\" y=\"%.1f\">", 4.0, y) + "local " + first +
               (last != first ? " / " + last : std::string()) + "</text>";
        for (const LocalTick& tick : local_ticks(axis.from, axis.to, axis.year)) {
            const double x = axis.x(tick.t);
            // Hour labels have two characters, while a midnight has a date such as "22 Dec", so
            // the length tells them apart.
            const bool midnight = tick.label.size() > 2;
            svg += format("<line class=\"grid\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\"/>", x, x, y - 16.0,
                          y - 11.0) +
                   format("<text class=\"%s\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>",
                          midnight ? "" : "muted", x, y, tick.label.c_str());
        }
    }
    return svg;
}

// Fixes the time scale and the height, then draws from back to front: axes, the line at the end of
// the span, rows and bars. In SVG later shapes cover earlier ones, so the bars stay on top of the
// grid.
std::string timeline(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown)
{
    // The axis covers three days, or more when a pass ends later, so that no bar runs off the
    // right edge. All passes count here, including those not shown, so the minimum elevation does
    // not change the scale.
    double end = schedule.start_time + 3.0;
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            end = std::max(end, pass.listed.los_time);
        }
    }
    const Axis axis{schedule.start_time, end, schedule.station.base_year};
    const double rows_bottom = k_top + k_row * static_cast<double>(schedule.satellites.size());
    // The UT labels stand 20 below the rows and the local ones 40 below, and each case leaves 10
    // more under its last line.
    const double height = rows_bottom + (options.zone.empty() ? 30.0 : 50.0);
    const double span_end = axis.x(schedule.start_time + 3.0);
    std::string svg =
        format("<svg id=\"timeline-plot\" viewBox=\"0 0 %.0f %.0f\" width=\"%.0f\" height=\"%.0f\" role=\"img\" "
               "aria-label=\"passes of every satellite over the span\">",
               k_width, height, k_width, height) +
        "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><path d=\"M0 0v6\"/></pattern></defs>" +
        format("<rect data-axis=\"1\" x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.1f\" fill=\"none\"/>", k_left, k_top,
               k_right - k_left, rows_bottom - k_top);
    svg += timeline_axes(options, axis, rows_bottom);
    // Without a pass beyond the three days this line falls on the right edge, at 1180. Its label
    // then ends at the line instead of being centred on it, which would push half of it towards
    // the edge of the drawing.
    svg += format("<line class=\"span-end\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" y2=\"%.1f\"/>", span_end, span_end,
                  k_top - 12.0, rows_bottom) +
           format("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"%s\">start + 3 days</text>", span_end, k_top - 16.0,
                  span_end > k_right - 60.0 ? "end" : "middle");
    svg += timeline_rows(schedule, options, shown, axis);
    return svg + "</svg>";
}

// ---- Polar plots ----

constexpr double k_centre = 125.0;
// In the 250 by 250 box of a plot this leaves 25 units on each side for the compass letters.
constexpr double k_radius = 100.0;

// polar_point works about (0, 0); the shift moves its result to the plot's centre. Both pointers
// must be valid.
void plot_point(double azimuth, double elevation, double* x, double* y)
{
    polar_point(azimuth, elevation, k_radius, x, y);
    *x += k_centre;
    *y += k_centre;
}

// kind is the CSS class that gives the colour. Any shape other than "circle" or "square" is drawn
// as a diamond.
std::string polar_mark(const char* kind, const TrackPoint& p, const char* shape)
{
    double x = 0.0;
    double y = 0.0;
    plot_point(p.azimuth, p.elevation, &x, &y);
    if (std::string(shape) == "circle") {
        return format("<circle class=\"%s\" cx=\"%.1f\" cy=\"%.1f\" r=\"4\"/>", kind, x, y);
    }
    if (std::string(shape) == "square") {
        // A rectangle is placed by its corner, so half its side is taken off to centre it on the
        // point.
        return format("<rect class=\"%s\" x=\"%.1f\" y=\"%.1f\" width=\"7\" height=\"7\"/>", kind, x - 3.5, y - 3.5);
    }
    return format("<path class=\"%s\" d=\"M%.1f %.1fl4 4l-4 4l-4 -4z\"/>", kind, x, y - 4.0);
}

// The minute ticks: every minute of a short pass, every 5 or 30 minutes of a
// long one.
std::string minute_ticks(const SkyPass& pass)
{
    const double minutes = (pass.listed.los_time - pass.listed.aos_time) * 1440.0;
    // A pass of exactly 30 minutes still gets a tick every minute, and one of exactly 180 minutes
    // a tick every 5.
    const double every = minutes <= 30.0 ? 1.0 : minutes <= 180.0 ? 5.0 : 30.0;
    std::string svg;
    const std::vector<TrackPoint>& track = pass.track;
    std::size_t i = 0;
    // Ticks fall on whole clock minutes, not on minutes since AOS. With AOS at 17:53:11 the first
    // is 17:54, or 17:55 with steps of 5 and 18:00 with steps of 30. This works because a day has
    // 1440 minutes, a multiple of each step.
    for (double m = std::ceil(pass.listed.aos_time * 1440.0 / every) * every; m < pass.listed.los_time * 1440.0;
         m += every) {
        const double t = m / 1440.0;
        // Finds the track segment that holds t. The ticks and the track both run forward in time,
        // so i never has to go back and the track is walked once.
        while (i + 1 < track.size() && track[i + 1].t < t) {
            ++i;
        }
        if (i + 1 >= track.size()) {
            break;
        }
        const TrackPoint& a = track[i];
        const TrackPoint& b = track[i + 1];
        const double f = (t - a.t) / (b.t - a.t);
        double turn = b.azimuth - a.azimuth;
        // Takes the shorter way round, so that a segment across north is not drawn through the
        // south. From 350 to 10 the difference is -340; rounding -340/360 gives -1, and the turn
        // becomes +20.
        turn -= 360.0 * std::round(turn / 360.0);
        double x = 0.0;
        double y = 0.0;
        plot_point(a.azimuth + f * turn, a.elevation + f * (b.elevation - a.elevation), &x, &y);
        // A segment of no length: it appears as a dot because the tick class has round line caps.
        // Without them nothing would be painted.
        svg += format("M%.1f %.1fh0", x, y);
    }
    // A pass with no whole minute inside it gets no path element at all.
    return svg.empty() ? svg : "<path class=\"tick\" d=\"" + svg + "\"/>";
}

// The rings, the cross and the compass letters, drawn once and used by
// every plot.
std::string sky_grid()
{
    // The drawing has no size of its own and only holds the definition. Each plot refers to the id
    // sky-grid, so the two names must agree, and the shapes use the plots' 250-unit coordinates.
    std::string svg = "<svg width=\"0\" height=\"0\" aria-hidden=\"true\"><defs><g id=\"sky-grid\">";
    for (int ring = 0; ring < 3; ++ring) {
        // Radii 100, 66.7 and 33.3, for elevations of 0, 30 and 60 degrees.
        svg += format("<circle class=\"ring\" cx=\"%.0f\" cy=\"%.0f\" r=\"%.1f\"/>", k_centre, k_centre,
                      k_radius * (3 - ring) / 3.0);
    }
    svg += format("<path class=\"ring\" d=\"M%.0f %.0fv%.0fM%.0f %.0fh%.0f\"/>", k_centre, k_centre - k_radius,
                  2.0 * k_radius, k_centre - k_radius, k_centre, 2.0 * k_radius);
    svg += format("<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">N</text>", k_centre, k_centre - k_radius - 6.0) +
           format("<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">S</text>", k_centre, k_centre + k_radius + 16.0) +
           format("<text x=\"%.0f\" y=\"%.0f\">E</text>", k_centre + k_radius + 5.0, k_centre + 4.0) +
           format("<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">W</text>", k_centre - k_radius - 5.0, k_centre + 4.0) +
           format("<text class=\"muted\" x=\"%.1f\" y=\"%.1f\">30&#176;</text>", k_centre + 3.0,
                  k_centre - k_radius * 2.0 / 3.0 + 12.0) +
           format("<text class=\"muted\" x=\"%.1f\" y=\"%.1f\">60&#176;</text>", k_centre + 3.0,
                  k_centre - k_radius / 3.0 + 12.0);
    return svg + "</g></defs></svg>\n";
}

// Draws one pass as a figure whose id is the target of the links from the timeline and the table.
// The track must not be empty, because its first and last points are read without a test.
std::string polar_plot(const Listed& l, bool local)
{
    const SkyPass& pass = *l.pass;
    const SchedulePass& p = pass.listed;
    std::string svg = format("<figure id=\"pass-%d\"><svg viewBox=\"0 0 250 250\" width=\"250\" height=\"250\" "
                             "role=\"img\" aria-label=\"track of pass %d\">",
                             l.number, l.number);
    svg += "<use href=\"#sky-grid\"/>";
    // The track, at most some 80 points drawn.
    const std::size_t every = std::max<std::size_t>(1, pass.track.size() / 80);
    svg += "<polyline class=\"track\" points=\"";
    // Takes every n-th point. A track of 600 points has a stride of 600 / 80 = 7 and gives 86
    // points; for one of 40 the division gives 0, which is raised to 1 so that the loop advances.
    for (std::size_t i = 0; i < pass.track.size(); i += every) {
        double x = 0.0;
        double y = 0.0;
        plot_point(pass.track[i].azimuth, pass.track[i].elevation, &x, &y);
        svg += format("%s%.1f,%.1f", i == 0 ? "" : " ", x, y);
    }
    double x = 0.0;
    double y = 0.0;
    // The stride can step over the last point, so it is added here and the line always reaches the
    // LOS mark. When the stride did land on it, the point is merely repeated.
    plot_point(pass.track.back().azimuth, pass.track.back().elevation, &x, &y);
    svg += format(" %.1f,%.1f\"/>", x, y);
    svg += minute_ticks(pass);
    // Drawn after the track so that the marks lie on top of it. The diamond is put at the highest
    // point of the pass, and the caption's MAX time and elevation come from there too, whereas the
    // table gives the schedule's own MAX moment.
    svg += polar_mark("aos", pass.track.front(), "circle") + polar_mark("los", pass.track.back(), "square") +
           polar_mark("max", pass.peak, "diamond");
    svg += "</svg><figcaption><b>" + html_text(l.sat->name) + "</b> " + date_text(p.aos_time, l.year).substr(0, 7) + "<br>" +
           format("AOS %s az %.0f&#176; &#183; MAX %s el %.0f&#176; &#183; LOS %s az %.0f&#176; UT",
                  time_of_day(p.aos_time, l.year).c_str(), pass.track.front().azimuth,
                  time_of_day(pass.peak.t, l.year).c_str(), pass.peak.elevation, time_of_day(p.los_time, l.year).c_str(),
                  pass.track.back().azimuth);
    // Only the first time carries the date; the second is the clock time alone, even when LOS
    // falls after midnight.
    if (local) {
        svg += "<br><span class=\"muted\">local " + local_text(p.aos_time, l.year) + " to " + local_text(p.los_time, l.year, false) +
               "</span>";
    }
    return svg + "</figcaption></figure>\n";
}

// ---- The parts ----

std::string page_heading(const SkySchedule& schedule, const PageOptions& options)
{
    // West positive, brought into (-180, 180]: 200 west is 160 east.
    const StationState& st = schedule.station;
    const double year = st.base_year;
    // fmod keeps the sign of its argument, so both ends need a correction: -190 becomes 170 and is
    // shown as 170 W, while -180 becomes 180 W. Zero counts as east.
    double west = std::fmod(st.station_lon, 360.0);
    west = west > 180.0 ? west - 360.0 : west <= -180.0 ? west + 360.0 : west;
    std::string html = "<header><h1>Passes over " + html_text(st.station_name) + "</h1>\n<p>" +
                       format("%.4g&#176; %s, %.4g&#176; %s, %.0f m", std::fabs(st.station_lat), st.station_lat < 0.0 ? "S" : "N",
                              std::fabs(west), west > 0.0 ? "W" : "E", st.station_height) +
                       " &#183; from " + schedule.start_text + " UT (" +
                       clock_text(instant_of(schedule.start_time, year), false) + " UTC)";
    // The offset shown is the one in force at the start of the schedule; a later change within the
    // span appears on the timeline's local axis.
    html += options.zone.empty() ? std::string(" &#183; times in UT")
                                 : " &#183; local time " + html_text(options.zone) + ": " +
                                       clock_text(instant_of(schedule.start_time, year), true) + " (" +
                                       zone_mark(instant_of(schedule.start_time, year)) + ")";
    html += "</p>\n";
    if (!options.warnings.empty()) {
        html += "<ul class=\"warn\">";
        for (const std::string& w : options.warnings) {
            html += "<li>" + html_text(w) + "</li>";
        }
        html += "</ul>\n";
    }
    html += "<table><tr><th>satellite</th><th class=\"num\">elements' age, days</th><th>passes</th></tr>";
    // Every satellite has a row here, also those that were refused or have no pass to show.
    for (const SkySatellite& sat : schedule.satellites) {
        // The passes the page shows, not those --min-el leaves out.
        const auto shown = std::count_if(sat.passes.begin(), sat.passes.end(),
                                         [&](const SkyPass& p) { return p.highest >= options.min_elevation; });
        html += "<tr><td>" + html_text(sat.name) + "</td><td class=\"num\">" + format("%.1f", sat.element_age) +
                "</td><td>" + format("%zu", static_cast<std::size_t>(shown)) + "</td></tr>";
    }
    return html + "</table></header>\n";
}

// One row per shown pass, its number linking to the sky plot. The same flag adds the three local
// columns to the heading and to each row, so a change to one has to be made in the other to keep
// the columns aligned.
std::string pass_table(const std::vector<Listed>& shown, bool local)
{
    std::string html = "<section id=\"passes\"><h2>Every pass</h2>\n<table><tr><th>#</th><th>satellite</th>"
                       "<th>AOS UT</th><th>MAX</th><th>LOS</th>";
    if (local) {
        html += "<th>local AOS</th><th>MAX</th><th>LOS</th>";
    }
    html += "<th class=\"num\">highest</th><th>DX/EL</th><th class=\"num\">az AOS</th><th class=\"num\">az LOS</th>"
            "<th class=\"num\">orbit</th></tr>\n";
    for (const Listed& l : shown) {
        const SchedulePass& p = l.pass->listed;
        html += format("<tr><td><a href=\"#pass-%d\">%d</a></td><td>", l.number, l.number) + html_text(l.sat->name) +
                "</td><td>" + date_text(p.aos_time, l.year) + "</td><td>" + time_of_day(p.max_time, l.year) +
                "</td><td>" + time_of_day(p.los_time, l.year) + "</td>";
        if (local) {
            html += "<td>" + local_text(p.aos_time, l.year) + "</td><td>" + local_text(p.max_time, l.year, false) +
                    "</td><td>" + local_text(p.los_time, l.year, false) + "</td>";
        }
        html += format("<td class=\"num\">%.0f&#176;</td><td>", l.pass->highest) + value_text(p) +
                format("</td><td class=\"num\">%.0f&#176;</td><td class=\"num\">%.0f&#176;</td><td class=\"num\">%.0f"
                       "</td></tr>\n",
                       l.pass->track.front().azimuth, l.pass->track.back().azimuth, p.orbit_number);
    }
    return html + "</table></section>\n";
}

std::string notes(const SkySchedule& schedule)
{
    std::string html;
    for (const SkySatellite& sat : schedule.satellites) {
        // The order of the tests matters: a refused satellite also has an empty list of passes,
        // and the reason for its refusal would be lost if that were tested first.
        if (!sat.refusal.empty()) {
            html += "<li>" + html_text(sat.name) + ": not scheduled; " + html_text(sat.refusal) + "</li>";
        } else if (sat.above_all_along) {
            html += "<li>" + html_text(sat.name) +
                    format(": above the horizon all along, at azimuth %.0f&#176;, elevation %.0f&#176;</li>",
                           sat.at_start.azimuth, sat.at_start.elevation);
        } else if (sat.passes.empty()) {
            html += "<li>" + html_text(sat.name) + ": no pass in these three days</li>";
        }
    }
    // With nothing to say the whole section is left out, heading included.
    return html.empty() ? "" : "<section id=\"notes\"><h2>Without passes</h2><ul>" + html + "</ul></section>\n";
}

} // namespace

std::string sky_page(const SkySchedule& schedule, const PageOptions& options)
{
    // Computed once and handed to the timeline, the table and the plots; separate lists could
    // number the passes differently and break the links.
    const std::vector<Listed> shown = shown_passes(schedule, options);
    const bool local = !options.zone.empty();
    // The page needs nothing but its own style and drawings; the policy says
    // so, should a name ever slip through the escaping.
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'; img-src data:\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<meta name=\"color-scheme\" content=\"light dark\"><title>Passes over " +
                       html_text(schedule.station.station_name) + " from " + schedule.start_text + " UT</title><style>" + k_style +
                       "</style></head>\n<body>\n";
    html += page_heading(schedule, options);
    // The legend prints the limits that elevation_class uses, so text and colours agree. The
    // remark on passes left out appears only when the minimum is above -90, the value that leaves
    // out none.
    html += "<section id=\"timeline\"><h2>Three days</h2>\n" + timeline(schedule, options, shown) +
            format("\n<p class=\"legend\">highest elevation:<span class=\"el-low\"></span>below %.0f&#176;"
                   "<span class=\"el-mid\"></span>%.0f&#176; to %.0f&#176;<span class=\"el-high\"></span>%.0f&#176; "
                   "and up",
                   options.low_class, options.low_class, options.high_class, options.high_class) +
            (options.min_elevation > -90.0 ? format(" &#183; passes below %.0f&#176; left out", options.min_elevation)
                                           : std::string()) +
            " &#183; a notch: in progress at the start &#183; hatched: above the horizon all along</p></section>\n";
    html += pass_table(shown, local);
    html += notes(schedule);
    // The shared grid is written once, ahead of the plots that refer to it.
    html += "<section id=\"plots\"><h2>Sky tracks</h2><p class=\"muted\">North up, east right; rings at 0, 30 and "
            "60&#176; of elevation; circle AOS, diamond MAX, square LOS; dots mark whole minutes (5 or 30 for long "
            "passes).</p>\n" + sky_grid() + "<div class=\"plots\">\n";
    for (const Listed& l : shown) {
        html += polar_plot(l, local);
    }
    return html + "</div></section>\n</body></html>\n";
}
