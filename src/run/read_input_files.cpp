#include <cstdio>
#include <cstdlib>
#include <string>

#include "input_files.h"
#include "input_text.h"
#include "run.h"
#include "station.h"

void read_input_files()
{
    std::string text;
    std::string problem;
    bool opened = false;

    read_whole_file(station_file_name, &text, &opened);
    if (!opened) {
        std::fputs("\nqth file selected not found\n", stdout);
        std::exit(1);
    }
    read_station_text(text, &problem);
    if (!problem.empty()) {
        report_error(5, problem.c_str());
    }

    read_whole_file(element_file_name, &text, &opened);
    if (!opened) {
        std::fputs("\nkepfile selected not found\n", stdout);
        std::exit(1);
    }
    read_element_text(text, &problem);
    if (!problem.empty()) {
        report_error(5, problem.c_str());
    }
}
