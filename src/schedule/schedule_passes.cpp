#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "common/constants.h"
#include "common/report.h"
#include "orbit/orbit.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "timescale/timescale.h"

namespace {

// The DX/EL value at the MAX moment: the distance to the far edge of the
// coverage at the apogee, the coverage width at the rise or set (far_end),
// both km, or the elevation in degrees (middle).
double max_value(const MaxLook& max)
{
    if (max.max_case == MaxCase::apogee) {
        return far_edge_distance(max.elevation, max.slant_range, max.orbit_radius);
    }
    if (max.max_case == MaxCase::far_end) {
        return coverage_width(max.orbit_radius);
    }
    return max.elevation;
}

// Append a text.
char* put_text(char* at, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    return at + length;
}

// The date text of t in time_text; a time without one leaves the text as
// it was and is counted in *undated.
void put_date(double t, double year, char* time_text, int* undated)
{
    if (!schedule_date_text(t, year, time_text)) {
        ++*undated;
    }
}

// The pass's 73-character line: the bytes of its five pieces,
// "%s" (the rise), "     %s " (the time of the MAX moment),
// "    %s %s   %6.0lf" (the time and date of the set, the DX/EL value), the
// marker and "  %6.0lf    %5.0lf\n" (azimuth, orbit number). *undated
// counts the times that had no date text (their place shows the text
// before).
std::string pass_line(const SatElements& sat, const FoundPass& found, double value, double year, char* time_text,
                      int* undated)
{
    static const char* const markers[3] = {"   ", " * ", " EL"};
    char line[1024]; // room for three numbers of any size
    char* at = line;

    put_date(found.pass.aos_time, year, time_text, undated);
    at = put_text(at, time_text);
    put_date(found.max.max_time, year, time_text, undated);
    at = put_text(put_text(put_text(at, "     "), time_text + 8), " ");
    put_date(found.pass.los_time, year, time_text, undated);
    char los_date[8];
    std::memcpy(los_date, time_text, 7);
    los_date[7] = '\0';
    at = put_text(put_text(put_text(put_text(at, "    "), time_text + 8), " "), los_date);
    at = put_rounded(put_text(at, "   "), value, 6);
    at = put_text(at, markers[static_cast<int>(found.max.max_case)]);
    at = put_rounded(put_text(at, "  "), found.max.azimuth, 6);
    at = put_rounded(put_text(at, "    "), sat.epoch_orbit + found.max.orbit_count, 5);
    *at++ = '\n';
    return std::string(line, static_cast<std::size_t>(at - line));
}

} // namespace

bool schedule_date_text(double t, double year, char* time_text)
{
    return day_number_to_text(t, year, time_text);
}

void schedule_passes(ScheduleSink& sink, PassSearch& search, int row, const SatElements& sat, double year,
                     char* time_text)
{
    for (;;) {
        const std::optional<FoundPass> found = search.next_pass();
        if (!found) {
            return;
        }
        const double value = max_value(found->max);
        // A pass whose value at MAX is not positive gets no line.
        const bool listed = value > 0.0;
        if (listed) {
            int undated = 0;
            const std::string line = pass_line(sat, *found, value, year, time_text, &undated);
            // A time of the line before 1 January of the base year has no
            // date (error 4, reported for each): tracking_enabled is
            // cleared and the satellite ends after its line.
            for (int i = 0; i < undated; ++i) {
                report_error(4, "");
            }
            const bool tracking_enabled = undated == 0;
            const SchedulePass pass{row, found->pass.aos_time, found->max.max_time, found->pass.los_time, value,
                                    found->max.max_case, found->max.azimuth, sat.epoch_orbit + found->max.orbit_count};
            sink.pass(sat, search.prepared(), pass, line);
            if (!tracking_enabled) {
                return;
            }
        }
        // The next search starts from LOS when a line was listed; from MAX
        // when none was.
        search.go_on_after(*found, listed);
    }
}

char* put_rounded(char* at, double v, int width)
{
    const double whole = std::nearbyint(v);
    if (!(std::fabs(whole) < 1e15)) {
        return at + std::sprintf(at, "%*.0f", width, v);
    }
    char digits[24];
    int count = 0;
    auto rest = static_cast<unsigned long long>(std::fabs(whole));
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (std::signbit(whole)) {
        digits[count++] = '-';
    }
    for (int i = count; i < width; ++i) {
        *at++ = ' ';
    }
    while (count > 0) {
        *at++ = digits[--count];
    }
    return at;
}

