// tle2kepc: turn element sets (two- and three-line sets, or OMM) into the
// element file "kepc.dat" that orbimond reads.
#include "convert/tle2kepc.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/choose_sets.h"
#include "convert/element_sets.h"
#include "station/station.h"

namespace {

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

[[noreturn]] void refuse(const std::string& message)
{
    throw Refusal{1, message};
}

// The warnings of one conversion, in the order given.
using Warnings = std::vector<std::string>;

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

// A choice on the command line: what chooses, and the name to write.
struct Choice {
    std::string wanted;
    std::string written_name; // empty: the set's own
};

Choice choice_of(const std::string& arg)
{
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) {
        return {arg, ""};
    }
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

std::string set_title(const ElementSet& set)
{
    return std::to_string(set.catalogue) + " " + set.name;
}

// The set a choice names; refused when it names several, and when it names
// none unless skip_missing (then nullptr, with a warning).
const ElementSet* chosen_set(const Choice& choice, const std::vector<ElementSet>& sets, const std::string& file,
                             bool skip_missing, Warnings* warnings)
{
    std::vector<const ElementSet*> fits;
    for (const ElementSet& set : sets) {
        if (choice_fits(choice.wanted, set.name, set.catalogue)) {
            fits.push_back(&set);
        }
    }
    if (fits.empty()) {
        for (const ElementSet& set : sets) {
            if (choice_fits_loosely(choice.wanted, set.name)) {
                fits.push_back(&set);
            }
        }
    }
    if (fits.size() == 1) {
        return fits[0];
    }
    if (fits.empty()) {
        std::vector<std::string> names;
        std::vector<long> catalogues;
        for (const ElementSet& set : sets) {
            names.push_back(set.name);
            catalogues.push_back(set.catalogue);
        }
        // Names near a name; a catalogue number has no near ones.
        std::string closest;
        long number = 0;
        if (!parse_catalogue_number(choice.wanted, &number)) {
            for (const std::string& near : closest_names(choice.wanted, names, catalogues)) {
                closest += (closest.empty() ? "" : ", ") + near;
            }
        }
        const std::string missing = "no satellite \"" + choice.wanted + "\" in " + file +
                                    (closest.empty() ? std::string() : "; the closest: " + closest);
        if (!skip_missing) {
            refuse(missing);
        }
        warnings->push_back(missing + "; left out");
        return nullptr;
    }
    std::string all;
    for (const ElementSet* set : fits) {
        all += (all.empty() ? "" : ", ") + set_title(*set);
    }
    refuse("\"" + choice.wanted + "\" fits " + std::to_string(fits.size()) + " satellites of " + file + ": " + all +
           "; choose one by its catalogue number");
}

// A set to write and the name to write it under.
struct Chosen {
    ElementSet set;
    std::string name;          // before the cut to the element file's 15 characters
    bool named_by_user = false; // NUMBER=NAME
};

// The characters an entry's name keeps.
constexpr std::size_t k_name_room = sizeof(SatLabel{}.name) - 1;

// The name of an entry: one given with NUMBER=NAME as it stands, else the
// set's own, or its nickname when the whole name does not fit.
std::string entry_name(const Chosen& c)
{
    return c.named_by_user ? c.name : short_name(c.name, k_name_room);
}

// The sets to write, in order, with the names to write them under; one
// left out (skip_missing) is none.
std::vector<std::optional<Chosen>> choose(const std::vector<ElementSet>& sets, const ConversionRequest& options,
                                          const std::string& file, Warnings* warnings)
{
    if (options.chosen.empty()) {
        if (sets.size() > static_cast<std::size_t>(k_satellite_rows)) {
            refuse(file + " holds " + std::to_string(sets.size()) + " satellites; name at most " +
                   std::to_string(k_satellite_rows) + " of them (see tle2kepc --help)");
        }
        std::vector<std::optional<Chosen>> all;
        for (const ElementSet& set : sets) {
            all.push_back(Chosen{set, set.name, false});
        }
        return all;
    }
    if (options.chosen.size() > static_cast<std::size_t>(k_satellite_rows)) {
        refuse(std::to_string(options.chosen.size()) + " satellites chosen; the element file holds at most " +
               std::to_string(k_satellite_rows));
    }
    std::vector<std::optional<Chosen>> chosen;
    for (const std::string& arg : options.chosen) {
        const Choice choice = choice_of(arg);
        const ElementSet* found = chosen_set(choice, sets, file, options.skip_missing, warnings);
        if (found == nullptr) {
            chosen.emplace_back();
            continue;
        }
        const ElementSet& set = *found;
        if (std::any_of(chosen.begin(), chosen.end(),
                        [&](const std::optional<Chosen>& c) { return c && c->set.catalogue == set.catalogue; })) {
            refuse("satellite \"" + choice.wanted + "\" is chosen twice");
        }
        const bool named = !choice.written_name.empty();
        chosen.push_back(Chosen{set, named ? choice.written_name : set.name, named});
    }
    if (std::none_of(chosen.begin(), chosen.end(), [](const std::optional<Chosen>& c) { return c.has_value(); })) {
        refuse("none of the chosen satellites is in " + file);
    }
    return chosen;
}

// Sets that fail their checks: an error when chosen, else skipped with a
// warning; prose lines are counted in one warning.
void answer_bad_lines(const ElementSetFile& file, const ConversionRequest& options, const std::string& file_name,
                      Warnings* warnings)
{
    if (!file.problem.empty()) {
        refuse(file.problem);
    }
    for (const RejectedSet& bad : file.rejected) {
        const bool chosen = std::any_of(options.chosen.begin(), options.chosen.end(), [&](const std::string& arg) {
            const std::string wanted = choice_of(arg).wanted;
            return (bad.catalogue != 0 && choice_fits(wanted, "", bad.catalogue)) ||
                   (!bad.name.empty() && choice_fits(wanted, bad.name, -1));
        });
        if (chosen) {
            refuse(bad.problem);
        }
        warnings->push_back(bad.problem + "; the set is skipped");
    }
    if (file.stray_lines > 0) {
        warnings->push_back(file_name + ": " + std::to_string(file.stray_lines) +
             (file.stray_lines == 1 ? " line belongs" : " lines belong") + " to no element set (the first is line " +
             std::to_string(file.first_stray_line) + "); skipped");
    }
    if (file.sets.empty()) {
        refuse("no element sets in " + file_name);
    }
}

// The day number of now on the scale of the set's epoch year, and the age.
double age_in_days(const ElementSet& set, std::time_t now)
{
    const double now_days = static_cast<double>(now) / 86400.0;
    const double epoch_days = static_cast<double>(days_from_civil(set.epoch_year, 1, 1)) + set.epoch_day - 1.0;
    return now_days - epoch_days;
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
    const long seconds = static_cast<long>(std::floor((day - static_cast<double>(whole)) * 86400.0));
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

// The base year of ./qthbbs, when there is one that reads.
bool station_file_base_year(double* year, Warnings* warnings)
{
    std::string text;
    std::string problem;
    FileIdentity identity;
    if (read_regular_file(station_file_name, k_station_file_limit, &text, &problem, &identity) != FileRead::read) {
        return false;
    }
    const double year_read = base_year_of_station_text(text, &problem);
    if (!problem.empty()) {
        warnings->push_back(problem + "; its base year is not used");
        return false;
    }
    *year = year_read;
    return true;
}

// The base year to convert on: --base-year, else qthbbs's, else the year of
// the newest chosen epoch. A --base-year other than qthbbs's would make
// every pass wrong: refused.
double conversion_base_year(const ConversionRequest& options, const std::vector<Chosen>& chosen, Warnings* warnings)
{
    double station_year = 0.0;
    const bool has_station = station_file_base_year(&station_year, warnings);
    if (options.has_base_year) {
        if (has_station && station_year != options.base_year) {
            const std::string given = std::to_string(1900 + static_cast<long>(options.base_year));
            const std::string station_given = std::to_string(1900 + static_cast<long>(station_year));
            refuse("base year " + given + " differs from the base year " + station_given + " of " +
                   station_file_name + ", which orbimond reads the epochs on; convert without --base-year (on " +
                   station_given + "), or make " + given + " the base year in " + station_file_name + " first");
        }
        return options.base_year;
    }
    if (has_station) {
        return station_year;
    }
    const Chosen& newest = *std::max_element(
        chosen.begin(), chosen.end(), [](const Chosen& a, const Chosen& b) { return newer(b.set, a.set); });
    return newest.set.epoch_year - 1900;
}

// What became of a name on its way into the entry, or empty when it is
// written whole.
std::string name_change(const Chosen& c, const SatLabel& label)
{
    if (c.name == label.name) {
        return "";
    }
    const std::string shown = "\"" + masked_text(label.name) + "\"";
    if (masked_text(c.name) != c.name && masked_text(c.name).substr(0, k_name_room) == label.name) {
        return "its name is written as " + shown + " (control characters become ?)";
    }
    if (std::string(label.name) != c.name.substr(0, k_name_room)) {
        return "its name is written as its nickname " + shown + " (an entry's name holds 15 characters)";
    }
    return "its name is cut to " + shown + " (an entry's name holds 15 characters)";
}

// Warnings for the written entries: old or future sets, names not written
// whole, and names that become one after the cut to 15 characters.
void warn_about_entries(const std::vector<Chosen>& chosen, const std::vector<SatLabel>& labels,
                        const ConversionRequest& request, Warnings* warnings)
{
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string age = element_age_note(age_in_days(chosen[i].set, request.now), false);
        if (!age.empty() && request.age_warnings) {
            warnings->push_back(set_title(chosen[i].set) + ": " + age);
        }
        if (const std::string change = name_change(chosen[i], labels[i]); !change.empty()) {
            warnings->push_back(set_title(chosen[i].set) + ": " + change);
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (std::string(labels[i].name) == labels[j].name) {
                warnings->push_back("entries " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " are both named \"" +
                     labels[i].name + "\" after the cut to 15 characters; give one another name with " +
                     std::to_string(chosen[i].set.catalogue) + "=NAME");
            }
        }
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

} // namespace

Conversion convert_element_sets(std::string_view text, const std::string& file, const ConversionRequest& request,
                                std::vector<std::string>* warnings)
{
    ElementSetFile sets;
    read_element_sets(text, file, &sets);
    answer_bad_lines(sets, request, file, warnings);
    const std::vector<std::optional<Chosen>> picked = choose(newest_per_satellite(sets.sets), request, file, warnings);
    std::vector<Chosen> chosen;
    for (const std::optional<Chosen>& c : picked) {
        if (c) {
            chosen.push_back(*c);
        }
    }
    const double year = conversion_base_year(request, chosen, warnings);

    Conversion conversion;
    std::vector<SatLabel> labels;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        if (!picked[i]) {
            conversion.entries.emplace_back();
            conversion.missing.push_back(choice_of(request.chosen[i]).wanted);
            continue;
        }
        ElementSet set = picked[i]->set;
        set.name = entry_name(*picked[i]);
        SatElements elements;
        SatLabel label;
        element_set_to_entry(set, year, &elements, &label);
        labels.push_back(label);
        conversion.entries.push_back(format_element_entry(elements, label));
        conversion.text += conversion.entries.back();
    }
    warn_about_entries(chosen, labels, request, &conversion.entry_warnings);
    return conversion;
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
