// A schedule and its page drawn from a kepc.dat, the entries of a kept
// kepc.dat, and the staging of what a run writes.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/choose_sets.h"
#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "refresh/refresh_parts.h"
#include "schedule/schedule.h"
#include "sky/sky.h"
#include "station/station.h"
#include "station_dir/station_dir.h"

// Works on texts already in memory and collects its results in d. Each step that can fail leaves
// its reason in problem, and refuse ends the drawing there, so the later steps can rely on the
// station, the satellites and the start.
Drawn draw(const std::string& kepc, const Configuration& c, const std::string& station_text, std::time_t now,
           std::vector<std::string>* warnings)
{
    Drawn d;
    d.kepc = kepc;
    std::string problem;
    StationState station = read_station_text(station_text, &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    // Copied before setup_station's result replaces station: the page gets the zone as it was
    // read.
    const std::string zone = station.station_tz;
    const SatelliteTables satellites = read_element_text(kepc, &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    station = setup_station(station);
    char time_text[16] = {};
    double start = 0.0;
    problem = schedule_start_problem(station, satellites, now, &start, time_text);
    if (!problem.empty()) {
        refuse(problem);
    }
    check_stop();
    SkySchedule sky;
    // The mask has to be in sky before the search for passes, which takes it from there.
    sky.mask = c.mask;
    find_sky_passes(station, satellites, start, &sky);
    sky.start_text = time_text;
    d.schedule = sky.text;
    if (!station.station_file_warning.empty()) {
        warnings->push_back(station.station_file_warning);
    }
    // A satellite that is refused costs only a warning; the others are still scheduled and drawn.
    for (const SkySatellite& sat : sky.satellites) {
        if (!sat.refusal.empty()) {
            warnings->push_back(sat.refusal);
        }
    }
    // Ages are counted to the schedule's start, a day number like the epochs; now is in seconds
    // and would not fit.
    d.ages = ages_of(satellites, start);
    check_stop();
    d.outputs = sky_output_names(c.sky, station.schedule_file_name);
    PageOptions page = prepare_page(c.sky, zone, c.has_frequencies ? &c.frequencies : nullptr, now, &sky, warnings);
    // Said twice, to the run and on the page, and before draw_sky, which takes the page's warnings
    // with it.
    for (const std::string& line : lines_left_out(c.horizon_problems)) {
        warnings->push_back(line);
        page.warnings.push_back(line);
    }
    draw_sky(sky, page, &d.outputs, warnings);
    check_stop();
    return d;
}

// now has to be a day number: an epoch of 100.25 and a now of 107.75 give an age of 7.5 days, and
// an epoch still to come gives a negative one.
std::vector<AgedEntry> ages_of(const SatelliteTables& rows, double now)
{
    std::vector<AgedEntry> ages;
    for (int row = 0; row < rows.sat_rows_read; ++row) {
        const SatElements& sat = rows.sat_elements[row];
        ages.push_back({sat.extra_text, sat.epoch, now - sat.epoch, entry_title(row, rows.sat_labels[row]), false});
    }
    return ages;
}

// A text that cannot be read gives no entries rather than a refusal as in draw. texts and tables
// share their row numbers, so a row from kept_row serves for both.
std::optional<KeptEntries> entries_of(const std::string& kepc)
{
    std::string problem;
    const SatelliteTables satellites = read_element_text(kepc, &problem);
    if (!problem.empty()) {
        return std::nullopt;
    }
    KeptEntries kept;
    kept.tables = satellites;
    for (int row = 0; row < satellites.sat_rows_read; ++row) {
        kept.texts.push_back(format_element_entry(satellites.sat_elements[row], satellites.sat_labels[row]));
    }
    return kept;
}

// The row of kept entries that a choice (SATELLITE[=NAME]) chose, or -1.
int kept_row(const std::string& choice, const KeptEntries& kept)
{
    // "25544=ISS" gives wanted "25544" and written "ISS". Without "=" wanted is the whole choice;
    // written then needs its own case, as npos + 1 wraps to 0 and would take the whole choice too.
    const std::size_t equals = choice.find('=');
    const std::string wanted = choice.substr(0, equals);
    const std::string written = equals == std::string::npos ? "" : choice.substr(equals + 1);
    const SatelliteTables& t = kept.tables;
    // Every row is tried for an exact fit before any for a loose one, so a loose fit in row 0
    // cannot win over an exact one in row 3. Within a pass the first row wins.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < t.sat_rows_read; ++row) {
            const std::string name = t.sat_labels[row].name;
            const long catalogue = catalogue_number_of_entry(t.sat_elements[row]);
            // The entry may carry the NAME that the choice gave it. The test for empty keeps a
            // choice without NAME from fitting an entry without a name.
            const bool fits = pass == 0 ? choice_fits(wanted, name, catalogue) || (!written.empty() && name == written)
                                        : choice_fits_loosely(wanted, name);
            if (fits) {
                return row;
            }
        }
    }
    return -1;
}

void stage(StagedFiles* staged, const std::string& path, const std::string& text)
{
    std::string problem;
    // A relative path is taken from the staging's directory, an absolute one as it stands;
    // messages and names keep the path as given.
    const std::string whole = path[0] == '/' ? path : staged->staging.directory + "/" + path;
    if (!stage_file(&staged->staging, whole, text, &problem)) {
        refuse("cannot write \"" + path + "\": " + problem);
    }
    staged->names.push_back(path);
}
