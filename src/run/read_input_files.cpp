#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/input_text.h"
#include "common/report.h"
#include "common/run_state.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "station/station.h"

namespace {

// Read one input file with its reader; a file that cannot be opened ends
// the run with its message, one that does not parse through report_error.
void read_input_file(const char* path, const char* not_found,
                     void (*read_text)(std::string_view text, std::string* problem))
{
    std::string text;
    bool opened = false;
    read_whole_file(path, &text, &opened);
    if (!opened) {
        std::fputs(not_found, stdout);
        std::exit(1);
    }
    std::string problem;
    read_text(text, &problem);
    if (!problem.empty()) {
        report_error(5, problem.c_str());
    }
}

} // namespace

void read_input_files()
{
    read_input_file(station_file_name, "\nqth file selected not found\n", read_station_text);
    read_input_file(element_file_name, "\nkepfile selected not found\n", read_element_text);
}
