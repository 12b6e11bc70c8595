// tle2kepc: turn element sets (two- and three-line sets, or OMM) into the
// element file "kepc.dat" that orbimond reads.
#include "convert/tle2kepc.h"

#include <getopt.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "convert/conversion_parts.h"
#include "convert/element_sets.h"
#include "station/station.h"

const char* const k_version = "tle2kepc (orbimond) " ORBIMOND_VERSION "\n";

const char* const k_usage =
    "usage: tle2kepc [--base-year Y] [-o FILE] [--skip-missing] [--] INPUT\n"
    "                [SATELLITE[=NAME] ...]\n"
    "       tle2kepc --list INPUT\n"
    "\n"
    "Reads the element sets of INPUT (a file, or - for standard input) and writes\n"
    "them as entries of orbimond's element file: to standard output, or with -o\n"
    "to FILE, which is replaced only when the whole conversion succeeded.\n"
    "\n"
    "INPUT holds two-line sets or three-line sets (a name line, with or without\n"
    "a leading \"0 \", before the two element lines), mixed, with LF, CR LF or CR\n"
    "line ends, blank lines and lines of prose around the sets; or OMM (orbit\n"
    "mean-elements messages, the only form of catalogue numbers past 99999) in\n"
    "CSV, JSON, XML or KVN, told apart by the text itself. Every element line\n"
    "is checked: its number, its 69 columns, its checksum, the catalogue number\n"
    "and every field used; every OMM set for its keywords, their numbers, and a\n"
    "time system, frame and theory (UTC, TEME, SGP4) where it states them. A\n"
    "set that fails is skipped with a warning, or refused when it is chosen. A\n"
    "satellite that appears more than once is taken at its newest epoch.\n"
    "\n"
    "SATELLITE is a catalogue number (25544; 100057, or A0057 in Alpha-5), a\n"
    "whole name, or either part of a name of the form NAME (NICKNAME): AO-7 chooses\n"
    "OSCAR 7 (AO-7), ISS chooses ISS (ZARYA); case does not matter. When nothing\n"
    "fits, blanks, hyphens, underscores and full stops are left out of both:\n"
    "NOAA15 chooses NOAA 15, SO50 chooses SO-50. =NAME writes the entry under\n"
    "NAME instead. The entries are written in the order given, at most 14. With\n"
    "none given, every satellite of INPUT is written, when there are at most 14.\n"
    "\n"
    "  --base-year Y  the base year of the day numbers: 26, 126 or 2026 all mean\n"
    "                 2026. By default the base year of ./qthbbs when there is\n"
    "                 one, else the year of the newest chosen epoch; one other\n"
    "                 than that of ./qthbbs is refused.\n"
    "  -o FILE        write FILE (for example kepc.dat); - is standard output\n"
    "  --skip-missing leave out, with a warning, a SATELLITE that INPUT does\n"
    "                 not hold, and write the others (status 3)\n"
    "  --list         list the sets of INPUT under a header: catalogue number,\n"
    "                 epoch (UT), age in days, name; write nothing else\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "The element file keeps 15 characters of a name: a longer NAME (NICKNAME)\n"
    "is written as its nickname when that fits, any other is cut, each with a\n"
    "warning; control characters are written as ?. A name that begins with a\n"
    "full stop marks a satellite the schedule skips. Status: 0 done, 1 the\n"
    "conversion failed (nothing written), 2 the command line is wrong, 3 done\n"
    "without the chosen satellites that INPUT does not hold (--skip-missing).\n"
    "See tle2kepc(1).\n";

// The status of a conversion written without the chosen satellites that
// fit no set (--skip-missing).
constexpr int k_status_some_left_out = 3;

struct Options {
    bool help = false;
    bool version = false;
    bool list = false;
    std::string output;     // empty or "-": standard output
    std::string input;
    ConversionRequest request;
};

constexpr const char* k_program = "tle2kepc";


double read_base_year(const std::string& value)
{
    double year = 0.0;
    if (!parse_decimal(value, &year) || year < 0.0 || year > k_largest_written_year || year != std::floor(year)) {
        usage_error("base year \"" + value + "\" is not a year (write 26, 126 or 2026 for 2026)");
    }
    return years_since_1900(year);
}

// The options, read with getopt_long (options and operands in any order,
// -- ends the options); the first operand is INPUT, the rest SATELLITEs.
Options read_options(int argc, char** argv)
{
    enum { base_year = 256, list, skip_missing, version };
    static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, version},
                                          {"list", no_argument, nullptr, list},
                                          {"skip-missing", no_argument, nullptr, skip_missing},
                                          {"base-year", required_argument, nullptr, base_year},
                                          {nullptr, 0, nullptr, 0}};
    Options options;
    const auto take = [&](int c, const char* optarg) {
        switch (c) {
        case 'h': options.help = true; break;
        case version: options.version = true; break;
        case list: options.list = true; break;
        case skip_missing: options.request.skip_missing = true; break;
        case 'o': options.output = optarg; break;
        case base_year:
            options.request.has_base_year = true;
            options.request.base_year = read_base_year(optarg);
            break;
        }
        return true;
    };
    const int operands = each_option(argc, argv, ":ho:", long_options, take);
    for (int i = operands; i < argc; ++i) {
        if (i == operands) {
            options.input = argv[i];
        } else {
            options.request.chosen.push_back(argv[i]);
        }
    }
    if (!options.help && !options.version && operands >= argc) {
        usage_error("no INPUT given");
    }
    if (options.list && !options.request.chosen.empty()) {
        usage_error("--list takes no SATELLITE");
    }
    return options;
}

// The text of INPUT; *identity is the file read (none for standard input).
std::string read_input(const std::string& input, FileIdentity* identity)
{
    std::string text;
    std::string problem;
    if (input == "-") {
        if (read_standard_input(k_element_set_file_limit, &text, &problem, identity) != FileRead::read) {
            refuse("cannot read standard input: " + problem);
        }
        return text;
    }
    if (read_regular_file(input, k_element_set_file_limit, &text, &problem, identity) != FileRead::read) {
        refuse("cannot read \"" + input + "\": " + problem);
    }
    return text;
}

// The epoch as "2018-01-20 20:55:47".
std::string epoch_text(const ElementSet& set)
{
    const double day = set.epoch_day - 1.0;
    const std::int64_t whole = static_cast<std::int64_t>(std::floor(day));
    std::int64_t year = 0;
    int month = 0;
    int date = 0;
    civil_from_days(days_from_civil(set.epoch_year, 1, 1) + whole, &year, &month, &date);
    const long seconds = static_cast<long>(std::floor((day - static_cast<double>(whole)) * k_seconds_per_day));
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02ld:%02ld:%02ld", static_cast<long long>(year), month, date,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void list_sets(const std::vector<ElementSet>& sets, std::time_t now)
{
    std::printf("NUMBER  %-19s  %8s  NAME\n", "EPOCH (UT)", "AGE DAYS");
    for (const ElementSet& set : sets) {
        std::printf("%6ld  %s  %8.1f  %s\n", set.catalogue, epoch_text(set).c_str(), age_in_days(set, now),
                    masked_text(set.name).c_str());
    }
}

// Open the element file's replacement: a temporary file beside it, so that
// a failed conversion leaves the old file as it was; never over the input
// or the station file, known by identity or by path.
Replacement open_output(const std::string& path, const Options& options, const FileIdentity& input)
{
    const std::vector<ReadInput> read = {{options.input == "-" ? std::string() : options.input, input}};
    if (input_under(path, read) != nullptr) {
        refuse("\"" + path + "\" is the input; write the element file to another file");
    }
    if (input_under(path, {{station_file_name, identity_of(station_file_name)}}) != nullptr) {
        refuse("\"" + path + "\" is the station file " + station_file_name +
               "; write the element file to another file (kepc.dat)");
    }
    // Any station's file, not only this directory's: ../qthbbs from a
    // station's subdirectory is its station file too.
    if (path.substr(path.rfind('/') + 1) == station_file_name) {
        refuse("\"" + path + "\" is named as a station file is; write the element file to another file (kepc.dat)");
    }
    if (const std::string file = station_file_under(path, ""); !file.empty() && file != element_file_name) {
        refuse("\"" + path + "\" is the station's file " + file + "; write the element file to another file (kepc.dat)");
    }
    refuse_during_a_refresh({path});
    Replacement out;
    std::string problem;
    if (!begin_replacement(path, &out, &problem)) {
        refuse("cannot write \"" + path + "\": " + problem);
    }
    return out;
}

void write_output(Replacement* out, const std::string& path, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), out->out);
    std::string problem;
    if (!finish_replacement(out, &problem)) {
        refuse("cannot write \"" + path + "\": " + problem);
    }
}

void write_standard_output(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        refuse("cannot write to standard output: " + system_reason());
    }
}

namespace {

// The warnings not yet said, said: twenty of a kind at most.
void say_warnings(const Warnings& warnings, std::size_t* said)
{
    const Warnings batch(warnings.begin() + static_cast<std::ptrdiff_t>(*said), warnings.end());
    *said = warnings.size();
    program_warnings(k_program, warnings_to_say(batch));
}

// The conversion of the command line's INPUT to its output; the warnings
// are said before the output is written, and before a refusal.
int convert_input(const Options& options, Warnings* warnings, std::size_t* said)
{
    const std::string file = options.input == "-" ? "standard input" : options.input;
    FileIdentity input;
    const std::string text = read_input(options.input, &input);
    if (options.list) {
        ElementSetFile sets;
        read_element_sets(text, file, &sets);
        answer_bad_lines(sets, options.request, file, warnings);
        say_warnings(*warnings, said);
        list_sets(sets.sets, options.request.now);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const Conversion conversion = convert_element_sets(text, file, options.request, warnings);
    const int status = conversion.missing.empty() ? 0 : k_status_some_left_out;
    if (!options.output.empty() && options.output != "-") {
        Replacement out = open_output(options.output, options, input);
        warnings->insert(warnings->end(), conversion.entry_warnings.begin(), conversion.entry_warnings.end());
        say_warnings(*warnings, said);
        write_output(&out, options.output, conversion.text);
        return status;
    }
    warnings->insert(warnings->end(), conversion.entry_warnings.begin(), conversion.entry_warnings.end());
    say_warnings(*warnings, said);
    write_standard_output(conversion.text);
    return status;
}

} // namespace

int tle2kepc(int argc, char** argv, std::time_t now)
{
    Warnings warnings;
    std::size_t said = 0;
    try {
        Options options = read_options(argc, argv);
        if (options.help || options.version) {
            write_standard_output(options.help ? k_usage : k_version);
            return 0;
        }
        options.request.now = now;
        return convert_input(options, &warnings, &said);
    } catch (const Refusal& refusal) {
        say_warnings(warnings, &said);
        return answer_refusal(k_program, refusal);
    }
}
