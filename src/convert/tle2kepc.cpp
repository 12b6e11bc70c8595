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
#include <vector>

#include "common/calendar.h"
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
            if (!parse_decimal(value, &year) || year < 0.0 || year != std::floor(year)) {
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

std::string read_input(const std::string& input)
{
    if (input == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::string text;
    bool opened = false;
    read_whole_file(input.c_str(), &text, &opened);
    if (!opened) {
        refuse("cannot open \"" + input + "\"");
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
    for (const ElementSet& set : sets) {
        auto same = std::find_if(unique.begin(), unique.end(),
                                 [&](const ElementSet& u) { return u.catalogue == set.catalogue; });
        if (same == unique.end()) {
            unique.push_back(set);
        } else if (newer(set, *same)) {
            *same = set;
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
// failed conversion leaves the old file as it was.
void write_output(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wx");
    if (out == nullptr) {
        refuse("cannot write \"" + temporary + "\"");
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        refuse("cannot write \"" + path + "\"");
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
    read_element_sets(read_input(options.input), file, &sets, &problem);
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
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    write_output(options.output, text);
    return 0;
}
