// Where orbisky's outputs go, and which of them can be written.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "sky/sky.h"

// Each output is compared with the ones before it in the list, so every pair is looked at once.
// The first conflict found ends the check through refuse, and its message names both sides by
// their what texts.
void check_sky_outputs(const std::vector<SkyOutput>& outputs, const std::vector<ReadInput>& inputs,
                       const std::string& schedule_name)
{
    // The output already sent to standard output, kept so that a second one can be refused with
    // both named.
    const SkyOutput* standard = nullptr;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const SkyOutput& o = outputs[i];
        if (o.path == "-") {
            if (standard != nullptr) {
                refuse(std::string(standard->what) + " and " + o.what +
                       " cannot both go to standard output; write one of them to a file");
            }
            standard = &o;
            // "-" is not a path, so the comparisons with files below do not apply to it.
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const SkyOutput& p = outputs[j];
            // The paths are compared as written and also by the identity of the files, so that two
            // different names for one file count as a clash too.
            if (p.path != "-" && (same_path(p.path, o.path) || same_file(identity_of(p.path), identity_of(o.path)))) {
                refuse("\"" + o.path + "\" is named for both " + p.what + " and " + o.what +
                       "; write them to two files");
            }
        }
        if (const ReadInput* input = input_under(o.path, inputs); input != nullptr) {
            refuse("\"" + o.path + "\" is the input " + input->path + "; write " + o.what + " to another file");
        }
        if (const std::string station_file = station_file_under(o.path, schedule_name); !station_file.empty()) {
            refuse("\"" + o.path + "\" is the station's file " + station_file + "; write " + o.what +
                   " to another file");
        }
    }
}

std::vector<SkyOutput> sky_output_names(const SkyOptions& options, const std::string& schedule_name)
{
    // Beside the schedule: a bare name when the schedule's is one.
    const std::string beside = directory_of(schedule_name);
    // A schedule "week.txt" gives "schedule.html", and "out/week.txt" gives "out/schedule.html".
    const std::string page_path =
        !options.page.empty() ? options.page : beside == "." ? std::string("schedule.html") : beside + "/schedule.html";
    // The page is in the list even when no option names it; the others join only when given a
    // path.
    std::vector<SkyOutput> named = {{page_path, SkyFile::page, "the page", {}}};
    const SkyOutput others[] = {{options.calendar, SkyFile::calendar, "the calendar", {}},
                                {options.doppler, SkyFile::doppler, "the Doppler file", {}},
                                {options.events, SkyFile::events, "the events file", {}}};
    for (const SkyOutput& other : others) {
        if (!other.path.empty()) {
            named.push_back(other);
        }
    }
    return named;
}
