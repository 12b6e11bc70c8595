#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/constants.h"
#include "common/report.h"
#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

// The MAX moment of a pass: its case (0 apogee, 1 rise or set, 2 middle of
// the pass) and the DX/EL value there: a distance in km for the first two,
// the elevation in degrees for the third.
struct MaxMoment {
    int max_case;
    double value;
};

// Move to the MAX moment of the pass and find its value.
MaxMoment locate_max_moment(const SatElements& sat, const Pass& pass)
{
    if (sat.eccentricity > k_eccentric_orbit && mean_motion_now < k_slow_mean_motion) {
        // The apogee of the revolution in which the set falls.
        const double t_apo = track_time + (std::floor(orbit_phase) - orbit_phase + 0.5) / mean_motion_now;
        if (pass.aos_time <= t_apo && t_apo <= pass.los_time) {
            track_time = t_apo;
            locate_here(sat);
            return {0, far_edge_distance(elevation, slant_range, orbit_radius)};
        }
        track_time = pass.los_range > pass.aos_range ? pass.los_time : pass.aos_time;
        locate_here(sat);
        return {1, coverage_width(orbit_radius)};
    }
    track_time = (pass.aos_time + pass.los_time) / 2.0;
    locate_here(sat);
    return {2, elevation};
}

// Append a text.
char* put_text(char* at, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    return at + length;
}

// The pass's 73-character line: the bytes of its five pieces,
// "%s" (the rise), "     %s " (the time of the MAX moment),
// "    %s %s   %6.0lf" (the time and date of the set, the DX/EL value), the
// marker and "  %6.0lf    %5.0lf\n" (azimuth, orbit number).
std::string pass_line(const SatElements& sat, const Pass& pass, double max_time, const MaxMoment& max,
                      char* time_text)
{
    static const char* const markers[3] = {"   ", " * ", " EL"};
    char line[1024]; // room for three numbers of any size
    char* at = line;

    schedule_date_text(pass.aos_time, time_text);
    at = put_text(at, time_text);
    schedule_date_text(max_time, time_text);
    at = put_text(put_text(put_text(at, "     "), time_text + 8), " ");
    schedule_date_text(pass.los_time, time_text);
    char los_date[8];
    std::memcpy(los_date, time_text, 7);
    los_date[7] = '\0';
    at = put_text(put_text(put_text(put_text(at, "    "), time_text + 8), " "), los_date);
    at = put_rounded(put_text(at, "   "), max.value, 6);
    at = put_text(at, markers[max.max_case]);
    at = put_rounded(put_text(at, "  "), azimuth, 6);
    at = put_rounded(put_text(at, "    "), sat.epoch_orbit + orbit_count, 5);
    *at++ = '\n';
    return std::string(line, static_cast<std::size_t>(at - line));
}

} // namespace

void schedule_date_text(double t, char* time_text)
{
    if (!day_number_to_text(t, base_year, time_text)) {
        tracking_enabled = 0;
        report_error(4, "");
    }
}

void schedule_passes(ScheduleSink& sink, const SatElements& sat, double start_time, char* time_text)
{
    PassProgress progress{};
    begin_pass_search(start_time, &progress);
    Pass pass{};
    while (find_next_pass(sat, &progress, &pass)) {
        const MaxMoment max = locate_max_moment(sat, pass);
        // A pass whose value at MAX is not positive gets no line.
        if (max.value > 0.0) {
            const double max_time = track_time;
            const std::string line = pass_line(sat, pass, max_time, max, time_text);
            // The next search starts from LOS when a line was listed; from
            // MAX, where track_time was left, when none was (the 15-minute
            // step below then starts there).
            track_time = pass.los_time;
            const SchedulePass listed{sat_index, pass.aos_time, max_time, pass.los_time, max.value,
                                      max.max_case, azimuth, sat.epoch_orbit + orbit_count};
            sink.pass(sat, orbit, listed, line);
        }
        if (tracking_enabled == 0) {
            return;
        }
        time_step = k_step_after_pass;
        locate_satellite(sat, LOCATE_FULL);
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

