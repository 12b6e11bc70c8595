// The page's options for a run: the warnings, the radios and the zone.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "sky/sky.h"
#include "station_dir/station_dir.h"

namespace {

// What orbimond says on standard error, for the page's heading.
std::vector<std::string> run_warnings(const SkySchedule& sky)
{
    // The order here is the heading's order: the station, the entries, the Sun, then each
    // satellite with its age note before its refusal.
    std::vector<std::string> warnings;
    if (!sky.station.station_file_warning.empty()) {
        warnings.push_back(sky.station.station_file_warning);
    }
    if (const std::string note = entries_beyond_note(sky.entries_beyond); !note.empty()) {
        warnings.push_back(note);
    }
    if (sky.sun_status != 0) {
        warnings.push_back("the Sun's place at these dates is approximate (ERFA's status " +
                           std::to_string(sky.sun_status) + "): shadow and visibility may be off");
    }
    for (const SkySatellite& sat : sky.satellites) {
        for (const std::string& note : {sat.age_note, sat.refusal}) {
            if (!note.empty()) {
                warnings.push_back(note);
            }
        }
    }
    return warnings;
}

// A warning said on the console and in the page's heading alike.
void page_warning(const std::string& note, PageOptions* page, std::vector<std::string>* warnings)
{
    // For notes that arise while the page is prepared. Those from run_warnings go into the page's
    // list alone.
    warnings->push_back(note);
    page->warnings.push_back(note);
}

// Local times in the station's zone where the system knows it; else a
// warning, and UT only.
void take_zone(const std::string& zone, PageOptions* page, std::vector<std::string>* warnings)
{
    const ZoneKind kind = zone_kind(zone);
    if (kind == ZoneKind::unknown) {
        page_warning("the time zone \"" + zone + "\" of " + station_file_name +
                         " is not one this system knows; times in UT only",
                     page, warnings);
        // Leaves TZ and page->zone as they were.
        return;
    }
    // TZ belongs to the whole process: the 1 replaces a value from the user's environment, and
    // tzset makes the C library's local times follow it. Do this before local times are formatted
    // and while no other thread reads the environment.
    setenv("TZ", zone.c_str(), 1);
    tzset();
    page->zone = zone;
    // The zone stays in use in this case; the warning only qualifies it.
    if (kind == ZoneKind::default_rule) {
        page_warning("the time zone \"" + zone + "\" of " + station_file_name +
                         " has daylight saving but no dates for it; local times follow the system's default "
                         "(posixrules: US dates on Debian), which may be an hour off; write a zone name such as "
                         "Europe/Berlin or America/New_York, or the whole rule (CET-1CEST,M3.5.0,M10.5.0/3)",
                     page, warnings);
    }
}

} // namespace

// Changes more than it returns: the frequencies go into *sky, new notes are added to *warnings,
// and the process's time zone may change.
PageOptions prepare_page(const SkyOptions& options, const std::string& zone, const std::string* frequencies,
                         std::time_t now, SkySchedule* sky, std::vector<std::string>* warnings)
{
    PageOptions page = options.page_options;
    page.warnings = run_warnings(*sky);
    // Null means that no frequencies were given, which is not worth a warning.
    if (frequencies != nullptr) {
        for (const std::string& line : lines_left_out(read_frequencies(*frequencies, sky))) {
            page_warning(line, &page, warnings);
        }
    }
    page.written = now;
    take_zone(zone, &page, warnings);
    // Comes last so that it covers the notes from all the steps above; the console's list is not
    // passed through it.
    page.warnings = warnings_to_say(page.warnings);
    return page;
}
