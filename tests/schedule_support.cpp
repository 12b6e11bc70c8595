/*
 * Turns element sets into satellite tables, has write_schedule produce a schedule file from them,
 * reads that file back into pass records and judges the records against elevations sampled
 * straight from the orbit model. Data runs from element_sets_from through load_rows and
 * schedule_for to parse_schedule, and compare_with_scan then sets the result beside scan_passes.
 * Times are day numbers, 1.0 being 1 January 00:00 UT of the base year. The base year is counted
 * from 1900, so 118 is 2018, except that element_file_for_today hands back calendar years.
 */
#include "schedule_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "common/input_text.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "run/run.h"
#include "station/station.h"
#include "test_support.h"
#include "timescale/timescale.h"


double day_number_of(const std::string& text, double year)
{
    char buffer[16] = {};
    // At most 15 characters are copied into the zeroed buffer, so its last byte stays the
    // terminator. Longer text is cut without notice; a date and time such as "21JAN18 070509"
    // takes 14.
    text.copy(buffer, 15);
    double t = -1e9;
    text_to_day_number(buffer, &t, year);
    return t;
}

std::vector<ElementSet> element_sets_from(const std::string& name)
{
    const std::string text = read_text_file(data_path(name));
    ElementSetFile file;
    read_element_sets(text, name, &file);
    return file.sets;
}

std::string element_file_for_today(int* clock_year, int* base_year)
{
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    *clock_year = fields.tm_year + 1900;
    *base_year = fields.tm_yday < 3 ? *clock_year - 1 : *clock_year;
    std::vector<ElementSet> sets = element_sets_from("amateur-2018.tle");
    // resize cuts a longer list, but would pad a shorter one with default sets.
    sets.resize(14);
    std::string entries;
    for (ElementSet& set : sets) {
        set.epoch_year = *clock_year;
        // tm_yday counts from 0, hence the 1. Only the day moves and the time of day stays: an
        // epoch of 20.75 becomes 32.75 on 1 February, where tm_yday is 31. The new epoch can
        // therefore lie some hours ahead of the clock.
        set.epoch_day = fields.tm_yday + 1 + (set.epoch_day - std::floor(set.epoch_day));
        SatElements e;
        SatLabel l;
        element_set_to_entry(set, *base_year - 1900, &e, &l);
        entries += format_element_entry(e, l);
    }
    return entries;
}

SatelliteTables load_rows(const std::vector<ElementSet>& sets, double year)
{
    SatelliteTables satellites{};
    // Sets beyond k_satellite_rows are dropped, which keeps the loop inside the fixed tables; rows
    // not filled stay zeroed.
    satellites.sat_rows_read = static_cast<int>(std::min<std::size_t>(sets.size(), k_satellite_rows));
    for (int row = 0; row < satellites.sat_rows_read; ++row) {
        element_set_to_entry(sets[static_cast<std::size_t>(row)], year, &satellites.sat_elements[row],
                             &satellites.sat_labels[row]);
    }
    return satellites;
}

void PassSink::begin(const StationState& st, double)
{
    place = st;
    gmst_of_base_year(&gmst, st.base_year);
}

SatelliteTables load_bundled_rows(double year)
{
    std::vector<ElementSet> sets = element_sets_from("amateur-2018.tle");
    sets.resize(14);
    return load_rows(sets, year);
}

std::time_t utc_instant(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC, so the result does not depend on the time zone of the
    // machine running the tests.
    return timegm(&fields);
}

namespace {

void write_schedule_from(const SatelliteTables& rows, const std::string& path, double lat, double lon, double year,
                         std::time_t instant, double height_m, GapCheck gap_check)
{
    OrbimondInput input{};
    input.station = place_station(lat, lon, height_m, year);
    // The file name must be set after place_station, whose result replaces the whole station.
    input.station.schedule_file_name = path;
    input.satellites = rows;
    write_schedule(input, instant, gap_check);
}

} // namespace

std::string schedule_for(const SatelliteTables& rows, double lat, double lon, double year, std::time_t instant,
                         double height_m, GapCheck gap_check)
{
    const std::string path = make_scratch_dir() + "/schedule.txt";
    write_schedule_from(rows, path, lat, lon, year, instant, height_m, gap_check);
    return read_text_file(path);
}

void write_schedule_at(const SatelliteTables& rows, const std::string& path, double lat, double lon, double year,
                       std::time_t instant)
{
    write_schedule_from(rows, path, lat, lon, year, instant, 0.0, find_skipped_pass);
}

std::vector<ListedSatellite> parse_schedule(const std::string& text, double year)
{
    std::vector<ListedSatellite> satellites;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 tests only the start of the line. The prefix is 23 characters
        // long, which is where the name begins.
        if (line.rfind("SCHEDULE FOR SATELLITE ", 0) == 0) {
            ListedSatellite sat;
            sat.heading = line;
            // Searching from the right keeps a name whole even if it contains these words itself.
            // For "ISS (ZARYA)" the match is at 34, giving 11 characters from 23.
            const std::size_t from = line.rfind(" FROM EPOCH ");
            sat.name = line.substr(23, from - 23);
            satellites.push_back(sat);
            continue;
        }
        // The column titles and whatever comes before the first heading are skipped. Every other
        // line is taken as a pass line with fixed columns, and substr throws std::out_of_range if
        // it has fewer than 68 characters.
        if (line.rfind("  DATE", 0) == 0 || satellites.empty()) {
            continue;
        }
        ListedPass pass;
        pass.line = line;
        pass.aos = day_number_of(line.substr(0, 14), year);
        // The line prints the LOS time before its date, so the two are swapped into the order
        // day_number_of is given for AOS.
        pass.los = day_number_of(line.substr(37, 7) + " " + line.substr(30, 6), year);
        pass.max = day_number_of(line.substr(0, 8) + line.substr(19, 6), year);
        // MAX is printed without a date and is first read on the AOS date. With AOS 21JAN18 235500
        // and MAX 000100 that gives 00:01 on the 21st, before AOS, so it is read again on the LOS
        // date, the 22nd. The small tolerance keeps a MAX equal to AOS on its own date.
        if (pass.max < pass.aos - 1e-9) {
            pass.max = day_number_of(line.substr(37, 7) + " " + line.substr(19, 6), year);
        }
        pass.value = std::atof(line.substr(47, 6).c_str());
        pass.marker = line.substr(53, 3);
        pass.azimuth = std::atof(line.substr(58, 6).c_str());
        pass.orbit = std::atof(line.substr(68, 5).c_str());
        satellites.back().passes.push_back(pass);
    }
    return satellites;
}

Tracker tracker_of(const SatElements& sat, const StationState& station)
{
    double gmst_at_day_0 = 0.0;
    gmst_of_base_year(&gmst_at_day_0, station.base_year);
    return tracker_for(sat, station, gmst_at_day_0);
}

SearchWork search_of(const StationState& station, const SatelliteTables& rows, int row)
{
    SearchWork s{};
    // Only the Tracker part is assigned; the rest of the search state keeps its zeroes, as for a
    // search not yet started.
    static_cast<Tracker&>(s) = tracker_of(rows.sat_elements[row], station);
    return s;
}

double model_elevation(const Scene& scene, int row, double t)
{
    const SatElements& sat = scene.rows.sat_elements[row];
    const StationState& station = scene.place;
    double gmst_at_day_0 = 0.0;
    gmst_of_base_year(&gmst_at_day_0, station.base_year);
    // The orbit is prepared afresh for every t, so a result never depends on earlier calls. This
    // is what makes the scan a check on the search, which reuses prepared elements.
    return look_from(sat, prepared_orbit(sat, t, station.station_lat), t, gmst_at_day_0, station).elevation;
}

// Samples at a fixed step and records sign changes. Rise is the first sample above 0 and set the
// first one back at or below it, so both can be up to a step late, and a pass shorter than a step
// can slip between samples.
std::vector<ScanPass> scan_passes(const Scene& scene, int row, double from, double to, double step)
{
    std::vector<ScanPass> passes;
    const double first = model_elevation(scene, row, from);
    bool up = first > 0.0;
    ScanPass pass;
    // A pass already under way is given the start of the scan as its rise, not its true rise.
    if (up) {
        pass.rise = from;
        pass.peak = first;
    }
    const long count = static_cast<long>((to - from) / step);
    for (long i = 1; i <= count; ++i) {
        // Multiplying by i instead of adding up steps keeps rounding errors from growing over a
        // long scan, about 216,000 samples for five days at 2 s.
        const double t = from + static_cast<double>(i) * step;
        const double el = model_elevation(scene, row, t);
        if (!up && el > 0.0) {
            up = true;
            pass = ScanPass{};
            pass.rise = t;
            pass.peak = el;
        } else if (up && el > 0.0) {
            pass.peak = std::max(pass.peak, el);
        } else if (up) {
            up = false;
            pass.set = t;
            passes.push_back(pass);
        }
    }
    if (up) {
        pass.set = to;
        passes.push_back(pass);
    }
    // The spans around each crossing where the elevation is within 0.6 degrees.
    for (ScanPass& p : passes) {
        // Widens the span step by step while the next sample stays within 0.6 degrees. The limit
        // of about 0.1 day ends the loop for a satellite that hovers near the horizon. The extra
        // step on each side takes in the true crossing, which lies between two samples.
        auto span = [&](double crossing, double* lo, double* hi) {
            *lo = crossing;
            while (std::fabs(model_elevation(scene, row, *lo - step)) <= 0.6 && *lo - crossing > -0.1) {
                *lo -= step;
            }
            *hi = crossing;
            while (std::fabs(model_elevation(scene, row, *hi + step)) <= 0.6 && *hi - crossing < 0.1) {
                *hi += step;
            }
            *lo -= step;
            *hi += step;
        };
        span(p.rise, &p.rise_lo, &p.rise_hi);
        span(p.set, &p.set_lo, &p.set_hi);
    }
    return passes;
}

Agreement compare_with_scan(const Scene& scene, int row, const std::vector<ListedPass>& passes, double start,
                            double step)
{
    Agreement agreement;
    agreement.listed = static_cast<int>(passes.size());
    const std::vector<ScanPass> scan = scan_passes(scene, row, start - 1.0, start + 4.0, step);
    std::vector<int> matches(scan.size(), 0);
    char note[256];

    for (std::size_t i = 0; i < passes.size(); ++i) {
        const ListedPass& listed = passes[i];
        // Two lines with the same AOS count as out of order too.
        if (i > 0 && !(listed.aos > passes[i - 1].aos)) {
            ++agreement.out_of_order;
        }
        // The scan pass under the line: the one that overlaps it most.
        int best = -1;
        double best_overlap = -1.0;
        for (std::size_t k = 0; k < scan.size(); ++k) {
            // The widened ends rise_lo and set_hi are used, so a line a few seconds off still
            // finds its pass. A negative overlap is a gap and zero means they just touch, which
            // counts. A line from 21.100 to 21.110 over a scan pass from 21.105 to 21.120 overlaps
            // by 0.005.
            const double overlap = std::min(listed.los, scan[k].set_hi) - std::max(listed.aos, scan[k].rise_lo);
            if (overlap >= 0.0 && overlap > best_overlap) {
                best = static_cast<int>(k);
                best_overlap = overlap;
            }
        }
        if (best < 0) {
            // A grazing pass, within the precision of the search: the
            // elevation comes near the horizon under the line.
            double highest = -90.0;
            for (double t = listed.aos - 60.0 / 86400.0; t <= listed.los + 60.0 / 86400.0; t += 1.0 / 86400.0) {
                highest = std::max(highest, model_elevation(scene, row, t));
            }
            // A line whose highest elevation is -0.5 is accepted here and skips the checks on
            // times and overlap, since there is no scan pass to hold it against.
            if (highest > -0.75) {
                continue;
            }
            ++agreement.invented;
            std::snprintf(note, sizeof note, "invented: %s", listed.line.c_str());
            agreement.notes.push_back(note);
            continue;
        }
        const ScanPass& real = scan[static_cast<std::size_t>(best)];
        // Every scan pass under the line is listed by it: passes parted by a
        // dip within the precision of the search can stand as one line.
        for (std::size_t k = 0; k < scan.size(); ++k) {
            if (std::min(listed.los, scan[k].set_hi) >= std::max(listed.aos, scan[k].rise_lo)) {
                // Only zero or not zero matters later: a pass left at zero may be reported as
                // missed.
                ++matches[k];
            }
        }
        // AOS and LOS are crossings: within the second they are cut to, the
        // elevation comes within half a degree of the horizon, or they lie in
        // the scan's span of that elevation around its crossing, unless they
        // lie beyond the scan. The search moves on elements prepared once a
        // revolution, the scan on elements prepared at each time: node and
        // perigee of a low orbit drift up to half a degree a revolution, so
        // 0.75 degree of the scan's elevation is the search's half degree.
        const double second = 1.0 / 86400.0;
        auto at_horizon = [&](double t, double band_lo, double band_hi) {
            if (t >= band_lo - second && t <= band_hi + second) {
                return true;
            }
            // Printed times are cut to whole seconds, so the true moment lies up to a second
            // later; five samples from t to t + 1 s cover it.
            for (int quarter = 0; quarter <= 4; ++quarter) {
                if (std::fabs(model_elevation(scene, row, t + quarter * second / 4.0)) <= 0.75) {
                    return true;
                }
            }
            return false;
        };
        // Beyond either end of the scan there is no crossing to compare with, so such a time is
        // accepted.
        const bool aos_at_horizon = listed.aos < start - 1.0 || at_horizon(listed.aos, real.rise_lo, real.rise_hi);
        const bool los_at_horizon = listed.los > start + 4.0 || at_horizon(listed.los, real.set_lo, real.set_hi);
        if (!aos_at_horizon || !los_at_horizon) {
            ++agreement.bad_times;
            std::snprintf(note, sizeof note, "not at the horizon (scan %.6f-%.6f peak %.2f): %s", real.rise,
                          real.set, real.peak, listed.line.c_str());
            agreement.notes.push_back(note);
        }
        // A line starting exactly at the LOS before it does not count as an overlap.
        if (i > 0 && listed.aos < passes[i - 1].los) {
            ++agreement.listed_twice;
            std::snprintf(note, sizeof note, "overlaps the line before: %s", listed.line.c_str());
            agreement.notes.push_back(note);
        }
    }
    // The opposite direction: scan passes that no line covers. With start 21.0, a pass must set
    // after about 21.0007 and rise before 23.9895 to be expected. The test for always up can
    // compare with the scan's ends directly, because scan_passes stores those ends unchanged as
    // rise and set.
    for (std::size_t k = 0; k < scan.size(); ++k) {
        // A satellite above the horizon all the time has no pass to list.
        const bool always_up = scan[k].rise <= start - 1.0 && scan[k].set >= start + 4.0;
        // A pass that sets within the first minute may already be below the
        // horizon plane at the start, where the search begins.
        const bool expected = scan[k].set > start + 60.0 / 86400.0 && scan[k].rise < start + 3.0 - 0.0105 && !always_up;
        if (expected && matches[k] == 0) {
            // The peak is the highest sample, so it can fall slightly short of the true maximum;
            // exactly 1.0 counts as below.
            if (scan[k].peak > 1.0) {
                ++agreement.missed_above_1;
            } else {
                ++agreement.missed_below_1;
            }
            std::snprintf(note, sizeof note, "missed: rise %.6f set %.6f peak %.2f", scan[k].rise, scan[k].set,
                          scan[k].peak);
            agreement.notes.push_back(note);
        }
    }
    return agreement;
}
