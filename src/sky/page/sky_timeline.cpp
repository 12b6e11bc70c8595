// The timeline: a column of names beside a drawing of the span that keeps
// a legible scale (15 px an hour) and scrolls sideways in its own box on a
// narrow screen.
#include <algorithm>
#include <cmath>

#include "sky/page/page_parts.h"

namespace page {

namespace {

constexpr double k_hour = 14.0;      // px an hour: three days in 1008 px
constexpr double k_names = 112.0;    // the names' column, px
constexpr std::size_t k_name_characters = 13; // of 12 px text that it holds
constexpr double k_top = 40.0;       // the first row: under the top axis's two lines
constexpr double k_row = 22.0;
constexpr double k_bar = 14.0;       // a bar's height
constexpr double k_least_bar = 4.0;  // and its least width
constexpr double k_margin = 8.0;     // beyond the span's ends
constexpr double k_day_label = 72.0; // room a day's label takes, "Wed 23 Dec"

struct Axis {
    double from;
    double to;
    double x(double t) const { return k_margin + (t - from) * 24.0 * k_hour; }
    double width() const { return x(to) + k_margin; }
};

// A name for the names' column: the short name, cut to what the column
// holds.
std::string column_name(const std::string& name)
{
    const std::string text = short_name(name);
    std::size_t shown = 0;
    std::size_t at = 0;
    // Characters, an entity counting as one.
    while (at < text.size() && shown < k_name_characters) {
        at = text[at] == '&' ? text.find(';', at) + 1 : at + 1;
        ++shown;
    }
    return at < text.size() ? text.substr(0, at) + "..." : text;
}

double row_y(std::size_t r)
{
    return k_top + k_row * static_cast<double>(r);
}

std::string rows(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown,
                 const Axis& axis, const Clock& clock)
{
    std::string svg;
    for (std::size_t r = 0; r < schedule.satellites.size(); ++r) {
        const SkySatellite& sat = schedule.satellites[r];
        const double y = row_y(r);
        svg += format("<line class=\"grid\" x1=\"0\" x2=\"%.0f\" y1=\"%.0f\" y2=\"%.0f\"/>", axis.width(), y + k_row,
                      y + k_row);
        if (sat.above_all_along) {
            svg += format("<rect class=\"up\" x=\"%.1f\" y=\"%.0f\" width=\"%.1f\" height=\"%.0f\"><title>",
                          axis.x(axis.from), y + 4.0, axis.x(axis.to) - axis.x(axis.from), k_bar) +
                   html_text(sat.name) +
                   format(" is above the horizon all along: %s, elevation %.0f&#176;</title></rect>",
                          compass(sat.at_start.azimuth).c_str(), sat.at_start.elevation);
        } else if (sat.passes.empty()) {
            svg += format("<text class=\"muted\" x=\"%.0f\" y=\"%.0f\">", axis.x(axis.from) + 6.0, y + 15.0) +
                   (sat.refusal.empty() ? "no pass in these three days"
                                        : "not scheduled: its elements cannot be carried (see the notes)") +
                   "</text>";
        }
    }
    for (const Listed& l : shown) {
        const SchedulePass& p = l.pass->listed;
        const auto r = static_cast<std::size_t>(l.sat - schedule.satellites.data());
        const double y = row_y(r) + 4.0;
        const bool cut = p.aos_time < axis.from;
        const double x0 = axis.x(std::max(p.aos_time, axis.from));
        const double x1 = std::max(axis.x(p.los_time), x0 + k_least_bar);
        svg += "<a href=\"#pass-" + l.identity + "\">" +
               format("<rect class=\"bar %s\" x=\"%.1f\" y=\"%.0f\" width=\"%.1f\" height=\"%.0f\" data-aos=\"%.6f\"><title>",
                      elevation_class(l.pass->highest, options), x0, y, x1 - x0, k_bar, p.aos_time) +
               short_name(l.sat->name) + " " + clock.time(p.aos_time, false) + " to " + clock.time(p.los_time, false) +
               format(", %.0f&#176;", l.pass->highest) + (cut ? ", in progress at the start" : "") +
               "</title></rect></a>";
        if (cut) {
            svg += format("<path class=\"cut\" d=\"M%.1f %.0fl6 7l-6 7z\"/>", x0, y);
        }
    }
    return svg;
}

// Marks of a clock's midnights and 6-hour ticks; midnights as day lines
// through the rows. Labels on two lines, so that a day's name never meets
// the hour after it: the day at a midnight at day_y, the hour at a tick at
// hour_y.
std::string clock_axis(const Axis& axis, const Clock& clock, double day_y, double hour_y, double line_from,
                       double line_to, bool day_lines)
{
    std::string svg;
    for (const LocalTick& tick : clock_ticks(axis.from, axis.to, clock.year, clock.local)) {
        const double x = axis.x(tick.t);
        const bool midnight = tick.hour == 0;
        svg += format("<line class=\"%s\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" y2=\"%.0f\"/>",
                      midnight && day_lines ? "day" : "grid", x, x, line_from, line_to);
        if (midnight) {
            if (x + k_day_label <= axis.width()) {
                svg += format("<text x=\"%.1f\" y=\"%.0f\">", x + 3.0, day_y) + clock.day_at(tick.instant) + "</text>";
            }
        } else {
            svg += format("<text class=\"muted\" x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">%s</text>", x, hour_y,
                          tick.label.c_str());
        }
    }
    return svg;
}

} // namespace

std::string timeline(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown,
                     const Clock& clock)
{
    const Axis axis{schedule.start_time, span_end(schedule)};
    const double rows_bottom = row_y(schedule.satellites.size());
    const bool two_clocks = clock.local;
    const double height = rows_bottom + (two_clocks ? 56.0 : 24.0);
    const Clock utc{false, false, clock.year};

    // The names, and the axes' names in words.
    std::string names = format("<svg class=\"names\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                               "aria-hidden=\"true\">",
                               k_names, height, k_names, height) +
                        k_paper;
    names += format("<text class=\"muted\" x=\"0\" y=\"14\">%s</text>",
                    two_clocks ? "local time" : "universal time") +
             format("<text class=\"muted\" x=\"0\" y=\"30\">%s</text>", clock.zone(axis.from, axis.to).c_str());
    for (std::size_t r = 0; r < schedule.satellites.size(); ++r) {
        names += format("<text x=\"0\" y=\"%.0f\">", row_y(r) + 15.0) + column_name(schedule.satellites[r].name) +
                 "</text>";
    }
    if (two_clocks) {
        names += format("<text class=\"muted\" x=\"0\" y=\"%.0f\">universal time</text>", rows_bottom + 16.0);
    }
    names += "</svg>";

    const double width = axis.width();
    std::string svg = format("<svg id=\"timeline-plot\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                             "role=\"img\" aria-label=\"passes of every satellite over the span\">",
                             width, height, width, height) +
                      k_paper + "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
                      "patternTransform=\"rotate(45)\"><path d=\"M0 0v6\"/></pattern></defs>" +
                      format("<rect data-axis=\"1\" x=\"%.1f\" y=\"%.0f\" width=\"%.1f\" height=\"%.0f\" "
                             "fill=\"none\"/>",
                             axis.x(axis.from), k_top, axis.x(axis.to) - axis.x(axis.from) + k_least_bar,
                             rows_bottom - k_top);
    // The top axis in the page's clock: days on the first line, hours on
    // the second; the universal time under the rows when the page is local.
    svg += clock_axis(axis, clock, 14.0, 30.0, 34.0, rows_bottom, true);
    if (two_clocks) {
        svg += clock_axis(axis, utc, rows_bottom + 30.0, rows_bottom + 16.0, rows_bottom, rows_bottom + 4.0, false);
    }
    const double span_end = axis.x(three_days_end(schedule));
    // The dashed end runs through the rows, not through the axis's labels.
    svg += format("<line class=\"span-end\" x1=\"%.1f\" x2=\"%.1f\" y1=\"%.0f\" y2=\"%.0f\"/>", span_end, span_end,
                  k_top, rows_bottom + (two_clocks ? 4.0 : 10.0)) +
           format("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"end\">end of the three days</text>", span_end - 3.0,
                  height - 4.0);
    svg += rows(schedule, options, shown, axis, clock);
    return "<div class=\"timeline\">" + names + "<div class=\"scroll\">" + svg + "</svg></div></div>";
}

} // namespace page
