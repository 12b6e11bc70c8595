// The orbit model's satellite positions through every pass, for the
// outside computations of the tests' reference files: the 14 first sets
// of tests/data/amateur-2018.tle over three stations (Munich, Sydney,
// Fairbanks) from 21 January 2018 09:30 UT, as the schedule lists the
// passes; every second from AOS to LOS a line
//
//   station row t x y z rx ry rz
//
// (station 0 to 2, row 0 to 13, t the day number of 2018, x y z the
// geocentric position in the model's inertial axes, the mean equator and
// equinox of date, km; rx ry rz the range vector from the station in
// earth-fixed axes, km). tests/data/reference/shadow_times.py and
// mask_times.py read it:
//
//   build/model_positions > /tmp/positions.txt
#include <cstdio>
#include <vector>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "schedule/schedule.h"
#include "schedule_support.h"
#include "station/station.h"
#include "test_support.h"
#include "timescale/timescale.h"

namespace {

constexpr double k_year_2018 = 118;

class PositionSink : public PassSink {
public:
    explicit PositionSink(int station) : station_(station) {}
    void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& p, std::string_view) override
    {
        for (double t = p.aos_time; t <= p.los_time; t += 1.0 / 86400.0) {
            const OnOrbit on = on_orbit_at(sat, prepared, t);
            const Position q = position_at(sat, prepared, on, t, gmst, place);
            // Back from earth-fixed axes by the sidereal angle.
            const double x = q.sat_pos_x * q.gmst_cos - q.sat_pos_y * q.gmst_sin;
            const double y = q.sat_pos_x * q.gmst_sin + q.sat_pos_y * q.gmst_cos;
            std::printf("%d %d %.9f %.4f %.4f %.4f %.4f %.4f %.4f\n", station_, row, t, x, y, q.sat_pos_z,
                        q.range_x, q.range_y, q.range_z);
        }
    }

private:
    int station_;
};

} // namespace

int main()
{
    for (int s = 0; s < 3; ++s) {
        SatelliteTables satellites = load_bundled_rows(k_year_2018);
        StationState station = place_station(k_reference_stations[s][0], k_reference_stations[s][1], 0.0, k_year_2018);
        const double start = day_number_of("21JAN18 093000", k_year_2018);
        PositionSink sink(s);
        char time_text[16] = {};
        write_satellite_schedules(sink, station, satellites, start, time_text);
    }
    return 0;
}
