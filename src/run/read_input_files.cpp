#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/files.h"
#include "common/report.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "station/station.h"

namespace {

// Read one input file with its reader. A file that cannot be opened is
// said with its message (the system's reason goes to standard error) and
// gives no value; one that is no regular file, is too large or does not
// parse ends the run through report_error.
template <typename Read>
auto read_input_file(const char* path, std::size_t limit, const char* not_found, Read read_text,
                     FileIdentity* identity) -> std::optional<decltype(read_text(std::string_view(), nullptr))>
{
    std::string text;
    std::string problem;
    const FileRead read = read_regular_file(path, limit, &text, &problem, identity);
    if (read == FileRead::not_opened) {
        std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
        std::fputs(not_found, stdout);
        return std::nullopt;
    }
    if (read == FileRead::refused) {
        report_error(5, (std::string(path) + ": " + problem).c_str());
    }
    auto values = read_text(text, &problem);
    if (!problem.empty()) {
        report_error(5, problem.c_str());
    }
    return values;
}

} // namespace

std::optional<OrbimondInput> read_input_files()
{
    OrbimondInput input{};
    const auto station = read_input_file(station_file_name, k_station_file_limit, "\nqth file selected not found\n",
                                         read_station_text, &input.files.station_file);
    if (!station) {
        return std::nullopt;
    }
    input.station = *station;
    if (!input.station.station_file_warning.empty()) {
        std::fprintf(stderr, "%s\n", input.station.station_file_warning.c_str());
    }
    const auto satellites = read_input_file(element_file_name, k_element_file_limit, "\nkepfile selected not found\n",
                                            read_element_text, &input.files.element_file);
    if (!satellites) {
        return std::nullopt;
    }
    input.satellites = *satellites;
    if (const std::string note = entries_beyond_note(input.satellites.sat_entries_beyond); !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    return input;
}
