// tle2kepc: turn two- and three-line element sets into the element file
// "kepc.dat" that orbimond reads.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "convert/element_sets.h"
#include "convert/tle2kepc.h"

namespace {

const char* const k_usage =
    "usage: tle2kepc [--base-year Y] [-o FILE] INPUT [SATELLITE ...]\n"
    "\n"
    "Reads the element sets of INPUT (a file, or - for standard input) and writes\n"
    "them as entries of orbimond's element file: to standard output, or with -o\n"
    "to FILE, which is replaced only when the whole conversion succeeded.\n"
    "\n"
    "INPUT holds two-line sets or three-line sets (a name line, with or without\n"
    "a leading \"0 \", before the two element lines), mixed, with LF or CR LF\n"
    "line ends and blank lines between sets. Every element line is checked: its\n"
    "number, its 69 columns, its checksum, the catalogue number and every field\n"
    "used. A satellite that appears more than once is taken at its newest epoch.\n"
    "\n"
    "SATELLITE is a catalogue number or a whole name (any case); the entries are\n"
    "written in the order given, at most 14. With none given, every satellite of\n"
    "INPUT is written, when there are at most 14.\n"
    "\n"
    "  --base-year Y  the base year of the day numbers: 26, 126 or 2026 all mean\n"
    "                 2026. It must be the base year of the station file qthbbs.\n"
    "                 By default, the year of the newest chosen epoch.\n"
    "  -o FILE        write FILE (for example kepc.dat) instead of standard output\n"
    "  --help         show this text\n"
    "\n"
    "Names are cut to the 15 characters the element file keeps; a name that\n"
    "begins with a full stop marks a satellite the schedule skips.\n";

struct Options {
    bool help = false;
    bool has_base_year = false;
    double base_year = 0.0;
    std::string output;
    std::string input;
    std::vector<std::string> chosen;
};

[[noreturn]] void refuse(const std::string& message)
{
    std::fprintf(stderr, "tle2kepc: %s\n", message.c_str());
    std::exit(1);
}

Options read_options(int argc, char** argv)
{
    Options options;
    bool have_input = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--base-year" || arg == "-o") {
            if (i + 1 >= argc) {
                refuse(arg + " needs a value; see tle2kepc --help");
            }
            const std::string value = argv[++i];
            if (arg == "-o") {
                options.output = value;
                continue;
            }
            double year = 0.0;
            if (!parse_decimal(value, &year) || year < 0.0 || year > k_largest_written_year ||
                year != std::floor(year)) {
                refuse("base year \"" + value + "\" is not a year (write 26, 126 or 2026 for 2026)");
            }
            options.has_base_year = true;
            options.base_year = years_since_1900(year);
        } else if (!have_input && (arg == "-" || arg.empty() || arg[0] != '-')) {
            options.input = arg;
            have_input = true;
        } else if (have_input && !arg.empty() && (arg[0] != '-' || arg == "-")) {
            options.chosen.push_back(arg);
        } else {
            refuse("unknown option \"" + arg + "\"; see tle2kepc --help");
        }
    }
    if (!options.help && !have_input) {
        refuse("no INPUT given; see tle2kepc --help");
    }
    return options;
}

// The text of INPUT; *identity is the file read (none for standard input).
std::string read_input(const std::string& input, FileIdentity* identity)
{
    if (input == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::string text;
    std::string problem;
    if (read_regular_file(input, k_element_set_file_limit, &text, &problem, identity) != FileRead::read) {
        refuse("cannot read \"" + input + "\": " + problem);
    }
    return text;
}

bool newer(const ElementSet& a, const ElementSet& b)
{
    return a.epoch_year != b.epoch_year ? a.epoch_year > b.epoch_year : a.epoch_day > b.epoch_day;
}

// One set per satellite, at its newest epoch, in the order of first appearance.
std::vector<ElementSet> newest_per_satellite(const std::vector<ElementSet>& sets)
{
    std::vector<ElementSet> unique;
    std::unordered_map<long, std::size_t> place; // catalogue number to its place in unique
    for (const ElementSet& set : sets) {
        const auto [at, first] = place.emplace(set.catalogue, unique.size());
        if (first) {
            unique.push_back(set);
        } else if (newer(set, unique[at->second])) {
            unique[at->second] = set;
        }
    }
    return unique;
}

std::string upper(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool all_digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<ElementSet> choose(const std::vector<ElementSet>& sets, const Options& options, const std::string& file)
{
    if (options.chosen.empty()) {
        if (sets.size() > 14) {
            refuse(file + " holds " + std::to_string(sets.size()) +
                 " satellites; name at most 14 of them (see tle2kepc --help)");
        }
        if (sets.empty()) {
            refuse(file + " holds no element set");
        }
        return sets;
    }
    if (options.chosen.size() > 14) {
        refuse(std::to_string(options.chosen.size()) + " satellites chosen; the element file holds at most 14");
    }
    std::vector<ElementSet> chosen;
    for (const std::string& wanted : options.chosen) {
        auto match = std::find_if(sets.begin(), sets.end(), [&](const ElementSet& set) {
            return all_digits(wanted) ? set.catalogue == std::strtol(wanted.c_str(), nullptr, 10)
                                      : upper(set.name) == upper(wanted);
        });
        if (match == sets.end()) {
            refuse("no satellite \"" + wanted + "\" in " + file);
        }
        if (std::any_of(chosen.begin(), chosen.end(),
                        [&](const ElementSet& c) { return c.catalogue == match->catalogue; })) {
            refuse("satellite \"" + wanted + "\" is chosen twice");
        }
        chosen.push_back(*match);
    }
    return chosen;
}

// Write the element file through a temporary file beside it, so that a
// failed conversion leaves the old file as it was; never over the input.
void write_output(const std::string& path, const std::string& text, const FileIdentity& input)
{
    if (same_file(identity_of(path), input)) {
        refuse("\"" + path + "\" is the input; write the element file to another file");
    }
    Replacement out;
    std::string problem;
    if (!begin_replacement(path, &out, &problem)) {
        refuse("cannot write \"" + path + "\": " + problem);
    }
    std::fwrite(text.data(), 1, text.size(), out.out);
    if (!finish_replacement(&out, &problem)) {
        refuse("cannot write \"" + path + "\": " + problem + "; the old file is kept");
    }
}

} // namespace

int tle2kepc(int argc, char** argv)
{
    const Options options = read_options(argc, argv);
    if (options.help) {
        std::fputs(k_usage, stdout);
        return 0;
    }
    const std::string file = options.input == "-" ? "standard input" : options.input;

    std::vector<ElementSet> sets;
    std::string problem;
    FileIdentity input;
    read_element_sets(read_input(options.input, &input), file, &sets, &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    const std::vector<ElementSet> chosen = choose(newest_per_satellite(sets), options, file);

    double year = options.base_year;
    if (!options.has_base_year) {
        const ElementSet& newest =
            *std::max_element(chosen.begin(), chosen.end(), [](const ElementSet& a, const ElementSet& b) {
                return newer(b, a);
            });
        year = newest.epoch_year - 1900;
    }

    std::string text;
    for (const ElementSet& set : chosen) {
        SatElements elements;
        SatLabel label;
        element_set_to_entry(set, year, &elements, &label);
        text += format_element_entry(elements, label);
    }
    if (options.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            refuse("cannot write to standard output: " + system_reason());
        }
        return 0;
    }
    write_output(options.output, text, input);
    return 0;
}
