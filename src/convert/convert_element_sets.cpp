// The conversion of element sets to the element file's entries: the
// newest set of each satellite, the choices, the base year, and what the
// operator is warned of.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "convert/conversion_parts.h"
#include "convert/element_sets.h"
#include "convert/tle2kepc.h"
#include "elements/choose_sets.h"
#include "station/station.h"

namespace {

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
// none unless skip_missing (then nullptr, with a warning that ends with
// left_out).
const ElementSet* chosen_set(const Choice& choice, const std::vector<ElementSet>& sets, const std::string& file,
                             bool skip_missing, const std::string& left_out, Warnings* warnings)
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
        warnings->push_back(missing + left_out);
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
    for (std::size_t i = 0; i < options.chosen.size(); ++i) {
        const Choice choice = choice_of(options.chosen[i]);
        const std::string left_out = i < options.left_out_words.size() ? options.left_out_words[i] : "; left out";
        const ElementSet* found = chosen_set(choice, sets, file, options.skip_missing, left_out, warnings);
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

} // namespace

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
