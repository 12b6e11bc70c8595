/*
 * Writes the whole page as one HTML string, style and all. sky_page first works out the list of
 * shown passes, the clock and the coming 24 hours, and hands these same objects to the sections,
 * so that tables and plots agree on order, zone and what counts as coming. The pass sections walk
 * that list in order of rising and start a new day where Clock::day_index changes. Tables link to
 * plots by a pass's identity, and colours come from the class names of page::elevation_class,
 * which the style sheet matches together with column positions.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "sky/page/page_parts.h"
#include "station/station.h"

using page::Clock;
using page::Listed;
using page::compass;
using page::format;

namespace {

// The colours of the elevation classes run from light to dark on a light
// page and from dark to light on a dark one, so that the best passes stand
// out most and the order holds in grey: samples of the viridis ramp, which
// colour-blind readers tell apart.
const char* const k_style = R"(
:root{--fg:#1b1b1b;--bg:#fff;--muted:#5f5f5f;--grid:#d0d0d0;--low:#B5DE2B;--mid:#26828E;--high:#482475;--edge:#333;--tick:#c2185b}
@media (prefers-color-scheme:dark){:root{--fg:#e8e8e8;--bg:#121212;--muted:#a0a0a0;--grid:#3a3a3a;--low:#3E4A89;--mid:#1F9E89;--high:#FDE725;--edge:#ddd;--tick:#ff80ab}}
*{box-sizing:border-box}
body{font:15px/1.45 system-ui,sans-serif;color:var(--fg);background:var(--bg);margin:0 auto;max-width:1260px;padding:.5em 1em 2em}
h1{font-size:1.45em;margin:.3em 0 .1em}h2{font-size:1.15em;margin:1.4em 0 .4em}h3{font-size:1em;margin:1em 0 .3em}
p{margin:.3em 0}a{color:inherit}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}td,th{padding:.2em .5em;text-align:left;border-bottom:1px solid var(--grid);vertical-align:top}
.num{text-align:right}.muted{color:var(--muted)}.warn{color:#a04000}
@media (prefers-color-scheme:dark){.warn{color:#ffb060}}
details{margin:.2em 0}summary{cursor:pointer}
td{white-space:nowrap}td:nth-child(2){white-space:normal}#passes a,#tonight a{text-decoration:none;font-weight:600}
.best td:nth-child(3)::before,#passes td:nth-child(7)::before{content:"";display:inline-block;width:.8em;height:.8em;margin-right:.35em;border:1px solid var(--edge);vertical-align:-.05em}
.el-low>td::before{background:var(--low)}.el-mid>td::before{background:var(--mid)}.el-high>td::before{background:var(--high)}
.timeline{display:flex;align-items:flex-start}.timeline .scroll{overflow-x:auto;flex:1;min-width:0}
svg{display:block}svg text{fill:var(--fg);font-size:12px}svg text.muted{fill:var(--muted)}
.grid{stroke:var(--grid);stroke-width:1}.day{stroke:var(--muted);stroke-width:1.5}.span-end{stroke:var(--fg);stroke-dasharray:4 3}
.bar{stroke:var(--edge);stroke-width:.6}.el-low .sw,.bar.el-low{fill:var(--low);background:var(--low)}
.el-mid .sw,.bar.el-mid{fill:var(--mid);background:var(--mid)}.el-high .sw,.bar.el-high{fill:var(--high);background:var(--high)}
.sw{display:inline-block;width:.8em;height:.8em;margin-right:.35em;border:1px solid var(--edge);vertical-align:-.05em}
.cut{fill:var(--fg)}.up{fill:url(#hatch);stroke:var(--edge);stroke-width:.5}#hatch path{stroke:var(--muted)}
.ring{fill:none;stroke:var(--grid)}.mask{fill:var(--grid);fill-opacity:.45;fill-rule:evenodd;stroke:var(--muted);stroke-width:.8}.azt{stroke:var(--muted)}.track{fill:none;stroke:var(--fg);stroke-width:1.6}
.track.dark{stroke-dasharray:5 4}.curve{fill:none;stroke:var(--fg);stroke-width:1.5}.radio{font-size:13px;margin:.2em 0}
.tick{stroke:var(--tick);stroke-width:5;stroke-linecap:round}figure circle{fill:#009E73}figure rect{fill:#D55E00}.max{fill:var(--fg);stroke:var(--bg)}
.sky-labels text{text-anchor:middle}.sky-labels text:is(.e,.ringl){text-anchor:start}.sky-labels .w{text-anchor:end}svg text.at{font-size:10.5px}svg text.ringl{fill:var(--muted);paint-order:stroke;stroke:var(--bg);stroke-width:3px}
.legend .sw{margin-left:.8em}
.plots{display:flex;flex-wrap:wrap;gap:1.2em}figure{margin:0;width:250px;max-width:100%}figure svg{width:100%;height:auto}
figcaption{font-size:13px}.grazing li{margin:.3em 0}details pre{font-size:12.5px;margin:.2em 0;overflow-x:auto}
.north td{font-weight:bold}.paper{fill:var(--bg)}.wide{overflow-x:auto;max-width:100%}
#passes td:nth-child(10){white-space:normal}
details.day{margin:.6em 0}details.day>summary h3{display:inline;font-size:1em;margin:0}
tr.dayrow th{border-bottom:2px solid var(--muted);padding-top:.8em}
#passes tr:not(.dayrow)>:is(:nth-child(9),:nth-child(1)){text-align:right}
@media (max-width:720px){td{white-space:normal}#passes td{white-space:nowrap}.best tr:not(.dayrow)>:is(:nth-child(5),:nth-child(6)),.w,#passes tr:not(.dayrow)>:is(:nth-child(1),:nth-child(4),:nth-child(5),:nth-child(6),:nth-child(9),:nth-child(10),:nth-child(11),:nth-child(12)){display:none}body{padding:.3em .6em 2em}td,th{padding:.2em .3em}}
@media print{figure,svg,tr{break-inside:avoid}body{max-width:none}.timeline .scroll{overflow:visible}}
)";

// The light at rise, highest point and set, a short word each.
std::string light_states(const SkyPass& pass)
{
    // Returns const char*, so the sum below has to start from a std::string; two such pointers
    // cannot be joined with +. The track must hold at least one point, as its ends are read
    // unchecked.
    const auto word = [](const TrackPoint& p) {
        const Light light = light_of(p.shadow);
        return light == Light::sunlit ? "lit" : light == Light::penumbra ? "half" : "dark";
    };
    return std::string(word(pass.track.front())) + ", " + word(pass.peak) + ", " + word(pass.track.back());
}

// The mark of a pass a visual observer can see.
const char* const k_visible_mark = " &#9733;";

// West positive, brought into (-180, 180]: 200 west is 160 east.
std::string station_place(const StationState& st)
{
    // fmod leaves the value between -360 and 360, so one turn either way is enough. -190 becomes
    // 170 W, -180 becomes 180 W, and 0 is written as E.
    double west = std::fmod(st.station_lon, 360.0);
    west = west > 180.0 ? west - 360.0 : west <= -180.0 ? west + 360.0 : west;
    // %.4g keeps four significant digits, so the decimals shrink as the degrees grow: 9.12345
    // gives 9.123, 151.2345 gives 151.2. The sign is carried by the letter, hence fabs.
    return format("%.4g&#176; %s, %.4g&#176; %s, %.0f m", std::fabs(st.station_lat), st.station_lat < 0.0 ? "S" : "N",
                  std::fabs(west), west > 0.0 ? "W" : "E", st.station_height);
}

// The zone's name in brackets where it is one (Europe/Berlin), not a rule:
// a rule says no more than the abbreviation and offset beside it.
std::string zone_name(const std::string& zone)
{
    // The slash alone is not enough: a rule such as CET-1CEST,M3.5.0,M10.5.0/3 holds one too, and
    // its commas give it away. A name without a slash gets no brackets either.
    const bool name = zone.find('/') != std::string::npos && zone.find(',') == std::string::npos;
    return name ? " (" + html_text(zone) + ")" : std::string();
}

// A count with thousands set apart: "3,257".
std::string grouped(long n)
{
    std::string digits = std::to_string(std::labs(n));
    // Working from the right keeps the places still to come valid: 1234567 becomes 1234,567, then
    // 1,234,567. With three digits or fewer the loop does not run.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return (n < 0 ? "-" : "") + digits;
}

// One line of a kind of warning, its cases behind it.
std::string folded(const std::string& summary, const std::vector<std::string>& cases)
{
    // Cases are plain text and are escaped here; summary goes in as it stands, so it must be HTML
    // already. An empty summary is meant for a single case, which then becomes a plain paragraph
    // with nothing to unfold.
    if (cases.size() == 1 && summary.empty()) {
        return "<p class=\"warn\">" + html_text(cases[0]) + "</p>\n";
    }
    std::string html = "<details class=\"warn\"><summary>" + summary + "</summary><ul>";
    for (const std::string& c : cases) {
        html += "<li>" + html_text(c) + "</li>";
    }
    return html + "</ul></details>\n";
}

std::string warnings(const SkySchedule& schedule, const PageOptions& options)
{
    std::vector<std::string> old;
    std::vector<std::string> ahead;
    std::vector<std::string> refused;
    // Start values beyond any age in days, so the first old set replaces both. They are read only
    // when old has entries.
    double least = 1e300;
    double most = -1e300;
    for (const SkySatellite& sat : schedule.satellites) {
        // A negative age is the case told below as from the future, and is kept out of the range
        // of days. The refusal is tested apart, so one satellite may appear in two of the lists.
        if (!sat.age_note.empty()) {
            (sat.element_age < 0.0 ? ahead : old).push_back(sat.age_note);
            if (sat.element_age >= 0.0) {
                least = std::min(least, std::floor(sat.element_age));
                most = std::max(most, std::floor(sat.element_age));
            }
        }
        if (!sat.refusal.empty()) {
            refused.push_back(sat.refusal);
        }
    }
    std::string html;
    for (const std::string& w : options.warnings) {
        // The caller's warnings come first, each a paragraph of its own rather than folded by
        // kind.
        html += folded("", {w});
    }
    if (!old.empty()) {
        // Sets of 12 and 1040 days read "12 to 1,040"; where all have the same whole days, a
        // single number stands.
        const std::string days = least == most ? grouped(static_cast<long>(most))
                                               : grouped(static_cast<long>(least)) + " to " +
                                                     grouped(static_cast<long>(most));
        html += folded(format("%zu element set%s %s %s days old: the passes may be far off", old.size(),
                              old.size() == 1 ? "" : "s", old.size() == 1 ? "is" : "are", days.c_str()),
                       old);
    }
    if (!ahead.empty()) {
        html += folded(format("%zu element set%s from the future", ahead.size(), ahead.size() == 1 ? " is" : "s are"),
                       ahead);
    }
    if (!refused.empty()) {
        html += folded(format("%zu satellite%s not scheduled", refused.size(), refused.size() == 1 ? " is" : "s are"),
                       refused);
    }
    return html;
}

std::string page_heading(const SkySchedule& schedule, const PageOptions& options, const Clock& clock)
{
    const StationState& st = schedule.station;
    const double from = schedule.start_time;
    // The heading names the three days themselves, not span_end, which moves on when the last pass
    // sets later.
    const double to = three_days_end(schedule);
    std::string html = "<header><h1>Passes over " + html_text(st.station_name) + "</h1>\n<p>" + station_place(st) +
                       " &#183; times in " +
                       (clock.local ? "local time, " + clock.zone(from, to) + zone_name(options.zone) : std::string("UTC")) +
                       "</p>\n";
    html += "<p class=\"span\"><b>Passes from " + clock.stamp(from) + " to " + clock.stamp(to) + "; refresh before " +
            clock.stamp(to) + ".</b>";
    // Only for local times; on a UTC page the stamp above already says the same.
    if (clock.local) {
        html += " <span class=\"muted\">(from " + schedule.start_text + " UT)</span>";
    }
    html += "</p>\n";
    // A written of 0 stands for no time of writing, and the line is left out. It is an instant and
    // not a day number, so Clock::stamp cannot take it and the text is put together here.
    if (options.written != 0) {
        html += "<p class=\"written\">Written " + clock.day_at(options.written) +
                instant_text(options.written, clock.local, clock.local ? " %H:%M %Z" : " %H:%M UTC") + ".</p>\n";
    }
    return html + warnings(schedule, options) + "</header>\n";
}

// How many passes were over when the page was written, and of them how
// many reached the highest class: a line, or nothing when none was.
std::string over_line(const std::vector<Listed>& shown, const PageOptions& options, const page::Coming& coming)
{
    long over = 0;
    long high = 0;
    for (const Listed& l : shown) {
        if (coming.over(l)) {
            ++over;
            // The same test of height and clears as for a row in tonight(), so the two agree on
            // what reaches the class: a pass high enough but without clears is not counted.
            high += l.pass->highest >= options.high_class && l.pass->clears ? 1 : 0;
        }
    }
    if (over == 0) {
        return "";
    }
    return format("<p class=\"muted\">%ld pass%s %s over when the page was written (%ld of them reaching "
                  "%.0f&#176;); <a href=\"#passes\">every pass</a> is listed below.</p>\n",
                  over, over == 1 ? "" : "es", over == 1 ? "was" : "were", high, options.high_class);
}

// The coming passes of the highest class, in time order, a line each:
// local time first, then what to point at.
std::string tonight(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown,
                    const Clock& clock, const page::Coming& coming)
{
    std::string rows;
    // No day_index is negative, so the first row gets its day heading.
    long day = -1;
    for (const Listed& l : shown) {
        const SkyPass& pass = *l.pass;
        const SchedulePass& p = pass.listed;
        // These tests come before the day heading, so a day with no such pass gets no heading
        // either.
        if (!coming.holds(l) || pass.highest < options.high_class || !pass.clears) {
            continue;
        }
        if (const long d = clock.day_index(p.aos_time); d != day) {
            day = d;
            rows += "<tr class=\"dayrow\"><th colspan=\"6\">" + clock.day(p.aos_time) + "</th></tr>\n";
        }
        // over_by alone would miss a page written ahead of the schedule: written at 10:00 for a
        // start at 12:00, a pass that rose at 11:58 is up already when the span begins. Passes
        // already over were dropped above.
        const bool up = instant_of(p.aos_time, l.year) < coming.over_by || p.aos_time < schedule.start_time;
        // The link goes by identity, not by number, since the number shifts with the passes the
        // options leave out. The cells have no end tags, which HTML allows; the next cell or row
        // closes them. substr(0, 5) cuts the UTC time from 21:04:37 to 21:04.
        rows += format("<tr class=\"%s\"><td><a href=\"#pass-", page::elevation_class(pass.highest, options)) +
                l.identity + "\">" + clock.time(p.aos_time, false) + "</a>" +
                (up ? "<br><small class=\"muted\">up already</small>" : "") + "<td>" +
                page::short_name(l.sat->name) + format("<td><b>%.0f&#176;</b>", pass.highest) +
                (pass.visible ? k_visible_mark : "") + " " +
                compass(pass.peak.azimuth, false) + "<td>" + compass(pass.track.front().azimuth, false) + " &#8594; " +
                compass(pass.track.back().azimuth, false) + "<td>" + page::duration_text(p.los_time - p.aos_time) +
                (clock.local ? "<td>" + page::utc_time(p.aos_time, l.year).substr(0, 5) : std::string()) + "\n";
    }
    // over_line comes before the test for empty rows, so the count of past passes is told even
    // when nothing high is coming.
    std::string html = format("<section id=\"tonight\"><h2>The next 24 hours: passes reaching %.0f&#176; or "
                              "higher</h2>\n",
                              options.high_class) +
                       over_line(shown, options, coming);
    if (rows.empty()) {
        return html + format("<p>No pass reaches %.0f&#176; in the next 24 hours; <a href=\"#passes\">every "
                             "pass</a> is listed below.</p></section>\n",
                             options.high_class);
    }
    // The UTC heading hangs on the same test as the UTC cell of the rows; the two have to change
    // together.
    return html + "<div class=\"wide\"><table class=\"best\"><tr><th>rises, " + (clock.local ? "local" : "UTC") +
           "</th><th>satellite</th><th>highest</th><th>direction</th><th>length</th>" +
           (clock.local ? "<th>UTC</th>" : "") + "</tr>\n" + rows + "</table></div></section>\n";
}

// What the schedule's MAX is where it is not the middle of the pass.
std::string schedule_max(const SchedulePass& p, const Clock& clock)
{
    // What value means depends on max_case: a DX distance at apogee, a coverage at the far end.
    // Any other case leaves the cell empty.
    if (p.max_case == MaxCase::apogee) {
        return "apogee " + clock.time(p.max_time) + format(", DX %.0f km", p.value);
    }
    if (p.max_case == MaxCase::far_end) {
        return "coverage " + format("%.0f km", p.value);
    }
    return "";
}

// A row of the table of every pass.
std::string pass_row(const Listed& l, const Clock& clock, const PageOptions& options)
{
    const SkyPass& pass = *l.pass;
    const SchedulePass& p = pass.listed;
    // The order of cells is shared by three places: this row, the head in pass_table and the
    // column numbers in k_style, which put the colour swatch in column 7 and hide columns on
    // narrow screens. A column added here shifts those after it in all three. Parts of class w are
    // hidden on narrow screens too.
    return "<tr id=\"row-" + l.identity + "\" class=\"" + page::elevation_class(pass.highest, options) +
           format("\"><td>%d<td><a href=\"#pass-", l.number) + l.identity + "\">" + page::short_name(l.sat->name) +
           "</a><td>" + clock.time(p.aos_time) + "<td>" + clock.time(pass.peak.t) + "<td>" + clock.time(p.los_time) +
           "<td>" + page::duration_text(p.los_time - p.aos_time) + "<td>" + format("%.0f&#176;", pass.highest) +
           (pass.visible ? k_visible_mark : "") + "<span class=w> " + compass(pass.peak.azimuth) + "</span><td>" +
           compass(pass.track.front().azimuth, false) + "<span class=w>" +
           format(" %.0f&#176;", std::round(pass.track.front().azimuth)) + "</span> &#8594; " +
           compass(pass.track.back().azimuth, false) + "<span class=w>" +
           format(" %.0f&#176;", std::round(pass.track.back().azimuth)) + "</span>" +
           format("<td>%.0f<td>", p.orbit_number) + schedule_max(p, clock) + "<td>" + light_states(pass) +
           (clock.local ? "<td>" + page::utc_time(p.aos_time, l.year) : std::string()) + "\n";
}

// Every pass, by day. The passes rising within the coming 24 hours (and
// those before, over or not) are open; those after are folded in a
// <details> a day. On a narrow screen the table keeps the satellite, the
// rise, the highest elevation and the direction: the other columns (1, 4,
// 5, 6, 9 to 12) are hidden by the style, and so are the degrees of the
// directions.
std::string pass_table(const std::vector<Listed>& shown, const Clock& clock, const PageOptions& options,
                       const page::Coming& coming)
{
    // Shared by the open table and the folded days. It opens a div and a table, which whoever
    // appends it must close.
    const std::string head = "<div class=\"wide\"><table><tr><th>#</th><th>satellite</th><th>rises, " +
                             std::string(clock.local ? "local" : "UTC") +
                             "</th><th>highest at</th><th>sets</th><th>length</th><th>highest</th><th>direction</th>"
                             "<th>orbit</th><th>schedule's MAX</th><th>light: rise, highest, set</th>" +
                             (clock.local ? "<th>rises, UTC</th>" : "") + "</tr>\n";
    std::string html = "<section id=\"passes\"><h2>Every pass</h2>\n" + head;
    std::size_t i = 0;
    long day = -1;
    // Stops at the first pass rising at or after until, which relies on the list being sorted. i
    // is kept for the folded part below, so no pass is listed twice or lost.
    for (; i < shown.size() && instant_of(shown[i].pass->listed.aos_time, shown[i].year) < coming.until; ++i) {
        const double aos = shown[i].pass->listed.aos_time;
        if (const long d = clock.day_index(aos); d != day) {
            day = d;
            html += "<tr class=\"dayrow\"><th colspan=\"12\">" + clock.day(aos) + "</th></tr>\n";
        }
        html += pass_row(shown[i], clock, options);
    }
    html += "</table></div>\n";
    while (i < shown.size()) {
        const double first = shown[i].pass->listed.aos_time;
        // Compared before day is changed: where the 24 hours end within a day, the rest of it is
        // folded as, say, "3 more passes"; a day not begun above reads "3 passes".
        const bool more = clock.day_index(first) == day;
        day = clock.day_index(first);
        std::string rows;
        std::size_t count = 0;
        // The first pass has this very day, so the loop takes at least one and the outer loop
        // moves on.
        for (; i < shown.size() && clock.day_index(shown[i].pass->listed.aos_time) == day; ++i, ++count) {
            rows += pass_row(shown[i], clock, options);
        }
        html += "<details class=\"day\"><summary><h3>" + clock.day(first) + "</h3> " +
                format("%zu %spass%s", count, more ? "more " : "", count == 1 ? "" : "es") + "</summary>\n" + head +
                rows + "</table></div></details>\n";
    }
    return html + "</section>\n";
}

std::string satellites_table(const SkySchedule& schedule, const PageOptions& options)
{
    std::string html = "<section id=\"satellites\"><h2>Satellites</h2>\n<div class=\"wide\"><table><tr><th>satellite</th>"
                       "<th class=\"num\">elements' age, days</th><th class=\"num\">passes</th><th></th></tr>";
    for (const SkySatellite& sat : schedule.satellites) {
        // The passes the page shows, not those --min-el leaves out.
        const auto shown = std::count_if(sat.passes.begin(), sat.passes.end(),
                                         [&](const SkyPass& p) { return pass_shown(p, options); });
        std::string note;
        // The order matters: a refused satellite, or one up all along, may have no passes either,
        // and its particular reason has to win over the general one.
        if (!sat.refusal.empty()) {
            note = "not scheduled; " + html_text(sat.refusal);
        } else if (sat.above_all_along) {
            note = "above the horizon all along, at " + compass(sat.at_start.azimuth) +
                   format(", elevation %.0f&#176;", sat.at_start.elevation);
        } else if (sat.passes.empty()) {
            // Goes by sat.passes and not by the count shown: a satellite whose passes are all left
            // out by the options has a count of 0 and an empty note.
            note = "no pass in these three days";
        }
        html += "<tr><td>" + html_text(sat.name) + "</td><td class=\"num\">" + format("%.1f", sat.element_age) +
                "</td><td class=\"num\">" + format("%zu", static_cast<std::size_t>(shown)) + "</td><td>" + note +
                "</td></tr>";
    }
    return html + "</table></div></section>\n";
}

std::string legend(const PageOptions& options)
{
    // The limits read as elevation_class uses them: with 30 and 60, a pass of 30 is in the middle
    // class and one of 60 in the highest. The swatches take the same class names as the table
    // rows, so their colours follow the style together.
    return format("<p class=\"legend\">highest elevation:<span class=\"el-low\"><i class=\"sw\"></i>below %.0f&#176;"
                  "</span><span class=\"el-mid\"><i class=\"sw\"></i>%.0f&#176; to %.0f&#176;</span>"
                  "<span class=\"el-high\"><i class=\"sw\"></i>%.0f&#176; and up</span>",
                  options.low_class, options.low_class, options.high_class, options.high_class) +
           (options.min_elevation > -90.0 ? format(" &#183; passes below %.0f&#176; left out", options.min_elevation)
                                          : std::string()) +
           " &#183; a notch: in progress at the start &#183; hatched: above the horizon all along &#183; "
           "&#9733; visible: sunlit, above 10&#176;, the Sun below -6&#176; &#183; on the sky plots the track is dashed "
           "in the earth's shadow &#183; the orbit is the schedule's count: the element set's revolution number "
           "plus the revolutions the model counts from its epoch, each from a perigee (an element set counts from "
           "the ascending node), so two passes a revolution apart may differ by two</p>";
}

// A day's sky plots and, after them, its grazing passes.
std::string day_plots(const std::vector<const Listed*>& passes, const Clock& clock, const PageOptions& options)
{
    std::string figures;
    std::string grazing;
    // Both strings keep the order of rising. What pass_figure returns for a pass under k_grazing
    // lands inside a bulleted list, so it has to be a list item there and a figure otherwise.
    for (const Listed* l : passes) {
        (l->pass->highest < page::k_grazing ? grazing : figures) += page::pass_figure(*l, clock, options);
    }
    std::string html;
    if (!figures.empty()) {
        html += "<div class=\"plots\">\n" + figures + "</div>\n";
    }
    if (!grazing.empty()) {
        html += format("<p>Grazing passes, under %.0f&#176;:</p><ul class=\"grazing\">\n", page::k_grazing) + grazing +
                "</ul>\n";
    }
    return html;
}

// The sky plots by day. The plots of the coming passes of the highest
// class stand open; the day's other passes are folded in a <details> of
// their own, so that a phone reaches the passes at hand without three
// days of plots between (a link to a folded plot opens it).
std::string plots(const std::vector<Listed>& shown, const Clock& clock, const PageOptions& options,
                  const SkySchedule& schedule, const page::Coming& coming)
{
    // sky_grid is put in once here, ahead of the figures, rather than with each pass. The line on
    // shading appears only where the station has a mask.
    std::string html = format("<section id=\"plots\"><h2>Sky tracks</h2><p class=\"muted\">North up, east right; "
                              "rings at 0, 30 and 60&#176; of elevation; circle: rises, diamond: highest, square: "
                              "sets; dots along the track at whole minutes (every few minutes on long passes), "
                              "times in %s. Passes under %.0f&#176; are listed without a plot. The plots of the "
                              "coming passes reaching %.0f&#176; are open, the others folded by day.</p>\n",
                              clock.local ? "local time" : "UTC", page::k_grazing, options.high_class) +
                       (schedule.mask.any() ? "<p class=\"muted\">Shaded: below the station's horizon.</p>\n" : "") +
                       page::sky_grid(schedule.mask);
    // No step in the loop head: the inner loop moves i on, by at least one, since the first pass
    // matches its own day.
    for (std::size_t i = 0; i < shown.size();) {
        const double first = shown[i].pass->listed.aos_time;
        const long day = clock.day_index(first);
        // These point into shown, which does not change while the page is built.
        std::vector<const Listed*> open;
        // Hides the function folded() inside this loop.
        std::vector<const Listed*> folded;
        for (; i < shown.size() && clock.day_index(shown[i].pass->listed.aos_time) == day; ++i) {
            // The same tests as in tonight(), so a link from that table leads to a pass that is
            // not folded away.
            const bool at_hand = coming.holds(shown[i]) && shown[i].pass->highest >= options.high_class &&
                                 shown[i].pass->clears;
            (at_hand ? open : folded).push_back(&shown[i]);
        }
        // The whole day folds under its own heading. folded is not empty here, since the inner
        // loop took at least one pass.
        if (open.empty()) {
            html += "<details class=\"day\"><summary><h3>" + clock.day(first) + "</h3> " +
                    format("%zu pass%s", folded.size(), folded.size() == 1 ? "" : "es") + "</summary>\n" +
                    day_plots(folded, clock, options) + "</details>\n";
            continue;
        }
        html += "<h3>" + clock.day(first) + "</h3>\n" + day_plots(open, clock, options);
        // Without this test a day whose passes are all at hand would end with an empty fold
        // reading "0 other passes".
        if (!folded.empty()) {
            html += "<details class=\"day\"><summary>" +
                    format("%zu other pass%s of the day", folded.size(), folded.size() == 1 ? "" : "es") +
                    "</summary>\n" + day_plots(folded, clock, options) + "</details>\n";
        }
    }
    return html + "</section>\n";
}

} // namespace

std::string sky_page(const SkySchedule& schedule, const PageOptions& options)
{
    // The entries point into schedule and are used only within this call, so they do not outlive
    // it.
    const std::vector<Listed> shown = page::shown_passes(schedule, options);
    const Clock clock = page::clock_of(schedule, options);
    const page::Coming coming = page::coming_of(schedule, options);
    // The page needs nothing but its own style and drawings; the policy says
    // so, should a name ever slip through the escaping.
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'; img-src data:\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<meta name=\"color-scheme\" content=\"light dark\"><title>Passes over " +
                       html_text(schedule.station.station_name) + " from " + schedule.start_text + " UT</title><style>" +
                       k_style + "</style></head>\n<body>\n";
    html += page_heading(schedule, options, clock);
    html += tonight(schedule, options, shown, clock, coming);
    // The legend stands in the timeline's section, yet explains signs of the table and the sky
    // plots too.
    html += "<section id=\"timeline\"><h2>Three days</h2>\n" + page::timeline(schedule, options, shown, clock) + "\n" +
            legend(options) + "</section>\n";
    html += pass_table(shown, clock, options, coming);
    html += plots(shown, clock, options, schedule, coming);
    // Goes over the satellites themselves and not the shown passes, so one that was refused or has
    // no pass is still on the page.
    html += satellites_table(schedule, options);
    return html + "</body></html>\n";
}
