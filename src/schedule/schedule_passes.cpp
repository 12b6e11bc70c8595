#include <cmath>
#include <cstdio>
#include <cstring>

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

// Move to the MAX moment of the pass and form the DX/EL value in elevation;
// returns the case (0 apogee, 1 rise or set, 2 middle of the pass).
int locate_max_moment(const SatElements& sat, const Pass& pass)
{
    if (sat.eccentricity > k_eccentric_orbit && mean_motion_now < k_slow_mean_motion) {
        // The apogee of the revolution in which the set falls.
        const double t_apo = track_time + (std::floor(orbit_phase) - orbit_phase + 0.5) / mean_motion_now;
        if (pass.aos_time <= t_apo && t_apo <= pass.los_time) {
            track_time = t_apo;
            locate_here(sat);
            elevation = far_edge_distance(elevation, slant_range, orbit_radius);
            return 0;
        }
        track_time = pass.los_range > pass.aos_range ? pass.los_time : pass.aos_time;
        locate_here(sat);
        elevation = coverage_width(orbit_radius);
        return 1;
    }
    track_time = (pass.aos_time + pass.los_time) / 2.0;
    locate_here(sat);
    return 2;
}

// Append a text.
char* put_text(char* at, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    return at + length;
}

// Hand the pass to the sink with its 73-character line: the bytes of its
// five pieces,
// "%s" (the rise), "     %s " (the time of the MAX moment),
// "    %s %s   %6.0lf" (the time and date of the set, the DX/EL value), the
// marker and "  %6.0lf    %5.0lf\n" (azimuth, orbit number).
void list_pass(ScheduleSink& sink, const SatElements& sat, const Pass& pass, int max_case, char* time_text)
{
    static const char* const markers[3] = {"   ", " * ", " EL"};
    const double value = elevation;
    const SchedulePass listed{sat_index,   pass.aos_time, track_time,           pass.los_time, value,
                            max_case,    azimuth,       sat.epoch_orbit + orbit_count};
    char line[1024]; // room for three numbers of any size
    char* at = line;

    schedule_date_text(pass.aos_time, time_text);
    at = put_text(at, time_text);
    schedule_date_text(track_time, time_text);
    at = put_text(put_text(put_text(at, "     "), time_text + 8), " ");
    track_time = pass.los_time;
    schedule_date_text(track_time, time_text);
    char los_date[8];
    std::memcpy(los_date, time_text, 7);
    los_date[7] = '\0';
    at = put_text(put_text(put_text(put_text(at, "    "), time_text + 8), " "), los_date);
    at = put_rounded(put_text(at, "   "), value, 6);
    at = put_text(at, markers[max_case]);
    at = put_rounded(put_text(at, "  "), azimuth, 6);
    at = put_rounded(put_text(at, "    "), sat.epoch_orbit + orbit_count, 5);
    *at++ = '\n';
    sink.pass(sat, listed, std::string_view(line, static_cast<std::size_t>(at - line)));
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
        const int max_case = locate_max_moment(sat, pass);
        // A pass whose value at MAX is not positive gets no line, and the
        // 15-minute step below then starts from MAX, where track_time was
        // left, not from LOS: the loop steps on from wherever writing the
        // line leaves the time, and only a written line moves it to LOS.
        if (elevation > 0.0) {
            list_pass(sink, sat, pass, max_case, time_text);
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

