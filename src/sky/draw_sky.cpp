/*
 * Fills in the text of each requested output by handing the same schedule and page options to the
 * writer that its file kind selects. The list keeps its order and its entries; only their text is
 * replaced.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "sky/sky.h"

void draw_sky(const SkySchedule& sky, const PageOptions& page, std::vector<SkyOutput>* outputs,
              std::vector<std::string>* warnings)
{
    for (SkyOutput& o : *outputs) {
        switch (o.file) {
        case SkyFile::page: o.text = sky_page(sky, page); break;
        case SkyFile::calendar: o.text = sky_calendar(sky, page); break;
        case SkyFile::doppler:
            if (std::none_of(sky.satellites.begin(), sky.satellites.end(),
                             [](const SkySatellite& sat) { return sat.radio.any(); })) {
                // The warning does not stop the output: doppler_file still runs and, skipping each
                // satellite without frequencies, returns its header line alone.
                warnings->push_back(std::string("no satellite has frequencies (the file ") + frequencies_file_name +
                                    " names none); the Doppler file is empty");
            }
            o.text = doppler_file(sky, page);
            break;
        case SkyFile::events: o.text = events_file(sky, page); break;
        }
    }
}
