/*
 * Builds the status as one self-contained HTML page: a sky plot drawn as inline SVG beside a table
 * of the rotator and radio, then the coming passes. Directions go through one projection, so the
 * pass's track and the three marks share a scale. The texts taken from the status go through
 * html_text before they are joined to the markup, while numbers are formatted here. The plot is
 * drawn with or without a pass; the rotator and radio rows appear only when the status has them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/input_text.h"
#include "track/track_status.h"

namespace {

// The ring centres and the compass letters are written into the SVG text as numbers for this same
// 320 by 320 box, so a change here must be made there too.
constexpr double k_plot_centre = 160.0; // the sky plot's viewBox is 320 wide
constexpr double k_plot_radius = 140.0; // the horizon's circle

// The colours and the type of orbisky's page, light and dark.
const char* const k_style = R"(
:root{--fg:#1b1b1b;--bg:#fff;--muted:#5f5f5f;--grid:#d0d0d0;--sat:#c2185b;--sent:#26828E;--said:#482475}
@media (prefers-color-scheme:dark){:root{--fg:#e8e8e8;--bg:#121212;--muted:#a0a0a0;--grid:#3a3a3a;--sat:#ff80ab;--sent:#1F9E89;--said:#FDE725}}
*{box-sizing:border-box}
body{font:15px/1.45 system-ui,sans-serif;color:var(--fg);background:var(--bg);margin:0 auto;max-width:1260px;padding:.5em 1em 2em}
h1{font-size:1.45em;margin:.3em 0 .1em}h2{font-size:1.15em;margin:1.2em 0 .4em}p{margin:.3em 0}
.muted{color:var(--muted)}
.cols{display:flex;flex-wrap:wrap;gap:1em 2em;align-items:flex-start}
.sky{width:100%;max-width:420px;flex:0 1 420px}.facts{flex:1 1 260px;min-width:0}
.wide{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}td,th{padding:.2em .5em;text-align:left;border-bottom:1px solid var(--grid);white-space:nowrap}
.num{text-align:right}
svg{display:block;width:100%;height:auto}svg text{fill:var(--fg);font-size:13px}
.paper{fill:var(--bg)}.ring{fill:none;stroke:var(--grid)}.track{fill:none;stroke:var(--fg);stroke-width:1.6}
.sat{fill:var(--sat)}.sent{fill:none;stroke:var(--sent);stroke-width:2.5}.said{fill:none;stroke:var(--said);stroke-width:2.5}
.key{display:inline-block;width:.8em;height:.8em;border-radius:50%;margin-right:.35em;vertical-align:-.05em}
)";


// The format must take exactly one double; a result longer than 63 characters is cut.
std::string number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A direction on the plot, from a rotator's axes (past 90: flipped).
void plotted(const TrackStatus::Direction& d, double* x, double* y)
{
    // Azimuth 100, elevation 120 is the flipped form of azimuth 280, elevation 60, and is plotted
    // as that.
    const double az = (d.el > 90.0 ? d.az + 180.0 : d.az) * M_PI / 180.0;
    // A direction below the horizon is held at 0, which puts it on the outer circle and not
    // outside it.
    const double el = std::clamp(d.el > 90.0 ? 180.0 - d.el : d.el, 0.0, 90.0);
    // The radius falls evenly with elevation: 140 at the horizon, 46.7 at 60 degrees, 0 at the
    // zenith. North is up and east to the right, and y is subtracted because SVG counts it
    // downwards: azimuth 90 at elevation 0 lands at x 300, y 160.
    const double r = k_plot_radius * (90.0 - el) / 90.0;
    *x = k_plot_centre + r * std::sin(az);
    *y = k_plot_centre - r * std::cos(az);
}

std::string sky_plot(const TrackStatus& s)
{
    std::string svg = "<svg class=\"sky\" viewBox=\"0 0 320 320\" role=\"img\" aria-label=\"The pass on the sky\">"
                      "<rect class=\"paper\" width=\"320\" height=\"320\"/>";
    // Rings at elevations 0, 30 and 60, with radii 140, 93.3 and 46.7 by the same scale as
    // plotted.
    for (const double el : {0.0, 30.0, 60.0}) {
        svg += "<circle class=\"ring\" cx=\"160\" cy=\"160\" r=\"" + number("%.1f", k_plot_radius * (90.0 - el) / 90.0) +
               "\"/>";
    }
    svg += "<text x=\"160\" y=\"14\" text-anchor=\"middle\">N</text><text x=\"312\" y=\"164\" text-anchor=\"end\">E</text>"
           "<text x=\"160\" y=\"316\" text-anchor=\"middle\">S</text><text x=\"8\" y=\"164\">W</text>";
    if (!s.track.empty()) {
        svg += "<polyline class=\"track\" points=\"";
        for (const TrackStatus::Direction& d : s.track) {
            double x = 0.0;
            double y = 0.0;
            plotted(d, &x, &y);
            svg += number("%.1f", x) + "," + number("%.1f", y) + " ";
        }
        svg += "\"/>";
    }
    // Adds one circle to the SVG, styled by its class in k_style; a direction that isn't known
    // adds nothing.
    const auto mark = [&](const TrackStatus::Direction& d, const char* cls, double radius) {
        if (!d.known) {
            return;
        }
        double x = 0.0;
        double y = 0.0;
        plotted(d, &x, &y);
        svg += "<circle class=\"" + std::string(cls) + "\" cx=\"" + number("%.1f", x) + "\" cy=\"" + number("%.1f", y) +
               "\" r=\"" + number("%.0f", radius) + "\"/>";
    };
    // The radii differ so that all three marks stay visible when the directions agree: a dot of 5
    // inside open rings of 9 and 13. The satellite comes last and so lies on top where they
    // overlap.
    mark(s.commanded, "sent", 9);
    mark(s.reported, "said", 13);
    mark(s.satellite_at, "sat", 5);
    return svg + "</svg>";
}

// "2018-01-21T11:38:40.0Z" as the page writes it: "01-21 11:38:40", or
// the time alone.
std::string short_time(const std::string& utc, bool with_day)
{
    // The cuts below reach character 19. A shorter text, an empty one included, is shown whole, as
    // substr throws when its start lies past the end.
    if (utc.size() < 19) {
        return html_text(utc);
    }
    // Characters 5 to 9 are the month and day, 11 to 18 the clock time; the year, the fraction and
    // the Z are dropped.
    return html_text((with_day ? utc.substr(5, 5) + " " : std::string()) + utc.substr(11, 8));
}

// The result is markup, with entities for the degree sign and the dash, so it is joined to the
// page as it is; html_text would spoil the entities.
std::string direction_text(const TrackStatus::Direction& d)
{
    return d.known ? number("%.1f", d.az) + "&#176; " + number("%.1f", d.el) + "&#176;" : "&#8212;";
}

} // namespace

std::string status_page(const TrackStatus& s)
{
    // The policy lets the page load nothing but inline styles and data: images. 'unsafe-inline' is
    // needed for both the style element and the style attributes of the colour keys below. The
    // refresh makes the browser fetch the page again without a script, and its 5 seconds are
    // repeated in the text under the heading.
    std::string html = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                       "<meta http-equiv=\"refresh\" content=\"5\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                       "'unsafe-inline'; img-src data:\">"
                       "<title>orbitrack at " +
                       html_text(s.station_name) + "</title><style>" + k_style + "</style></head><body>\n";
    html += "<h1>orbitrack at " + html_text(s.station_name) + "</h1><p class=\"muted\">" + html_text(s.time) +
            " &#183; the page reloads itself every 5 s</p>\n";
    if (s.in_pass) {
        html += "<h2>" + html_text(s.satellite) + " now</h2><p>AOS " + short_time(s.aos, true) + ", LOS " +
                short_time(s.los, false) + " UTC" +
                ", highest " + number("%.1f", s.highest) + "&#176;</p><p class=\"muted\">" + html_text(s.plan) + "</p>\n";
    } else {
        html += "<h2>No pass now</h2>\n";
    }
    html += "<div class=\"cols\">" + sky_plot(s) + "<div class=\"facts\"><div class=\"wide\"><table>";
    if (s.rotator) {
        // The keys use the same colour variables as the marks on the plot, so a colour changed in
        // k_style changes in both. Cells and rows are left open where the next one starts, as HTML
        // closes them by itself.
        html += "<tr><th colspan=\"2\">Rotator (" + html_text(s.rotator_link) + ")</th></tr>"
                "<tr><td><span class=\"key\" style=\"background:var(--sat)\"></span>satellite<td class=\"num\">" +
                direction_text(s.satellite_at) +
                "<tr><td><span class=\"key\" style=\"border:2px solid var(--sent)\"></span>sent to<td class=\"num\">" +
                direction_text(s.commanded) +
                "<tr><td><span class=\"key\" style=\"border:2px solid var(--said)\"></span>reports<td class=\"num\">" +
                direction_text(s.reported);
    }
    if (s.radio) {
        // A frequency the status doesn't have is shown as a dash, not as 0 Hz.
        html += "<tr><th colspan=\"2\">Radio (" + html_text(s.radio_link) + ")</th></tr><tr><td>downlink<td class=\"num\">" +
                (s.has_downlink ? number("%.0f", s.downlink_hz) + " Hz" : "&#8212;") + "<tr><td>uplink<td class=\"num\">" +
                (s.has_uplink ? number("%.0f", s.uplink_hz) + " Hz" : "&#8212;");
    }
    // Closes the table, its scrolling wrapper, the facts and the columns, in that order; this
    // stands outside the conditions above because all four were opened whether or not there is a
    // rotator or radio.
    html += "</table></div></div></div>\n<h2>Coming passes</h2>";
    if (s.next.empty()) {
        html += "<p>None in the plan.</p>";
    } else {
        html += "<div class=\"wide\"><table><tr><th>Satellite<th>AOS (UTC)<th>LOS<th class=\"num\">Max</tr>";
        for (const TrackStatus::Coming& c : s.next) {
            // Only AOS carries the day, so a pass that runs over midnight shows a LOS earlier in
            // the clock than its AOS.
            html += "<tr><td>" + html_text(c.satellite) + "<td>" + short_time(c.aos, true) + "<td>" + short_time(c.los, false) +
                    "<td class=\"num\">" + number("%.1f", c.highest) + "&#176;</tr>";
        }
        html += "</table></div>";
    }
    return html + "\n</body></html>\n";
}
