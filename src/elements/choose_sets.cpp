#include "common/input_text.h"
#include "elements/choose_sets.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {


// Where " (" opens the nickname of "NAME (NICKNAME)", or npos.
std::size_t nickname_opening(const std::string& name)
{
    const std::size_t open = name.rfind(" (");
    return open != std::string::npos && name.back() == ')' ? open : std::string::npos;
}

// The whole name and, for "NAME (NICKNAME)", its two parts, upper-cased.
std::vector<std::string> name_forms(const std::string& name)
{
    std::vector<std::string> forms{upper_case(name)};
    if (const std::size_t open = nickname_opening(name); open != std::string::npos) {
        forms.push_back(upper_case(name.substr(0, open)));
        forms.push_back(upper_case(name.substr(open + 2, name.size() - open - 3)));
    }
    return forms;
}

// Upper-cased, without blanks, hyphens, underscores and full stops.
std::string loose_form(const std::string& s)
{
    std::string out;
    for (char c : upper_case(s)) {
        if (c != ' ' && c != '-' && c != '_' && c != '.') {
            out += c;
        }
    }
    return out;
}

// Letters to insert, delete or change to turn a into b.
std::size_t edit_distance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

bool choice_fits(const std::string& wanted, const std::string& name, long catalogue)
{
    const std::string w = upper_case(wanted);
    long number = 0;
    if (parse_catalogue_number(w, &number) && w.find(' ') == std::string::npos) {
        return number == catalogue;
    }
    const std::vector<std::string> forms = name_forms(name);
    return std::find(forms.begin(), forms.end(), w) != forms.end();
}

bool choice_fits_loosely(const std::string& wanted, const std::string& name)
{
    const std::string w = loose_form(wanted);
    if (w.empty()) {
        return false;
    }
    for (const std::string& form : name_forms(name)) {
        if (loose_form(form) == w) {
            return true;
        }
    }
    return false;
}

std::string short_name(const std::string& name, std::size_t room)
{
    const std::size_t open = nickname_opening(name);
    if (name.size() <= room || open == std::string::npos) {
        return name;
    }
    const std::string nickname = name.substr(open + 2, name.size() - open - 3);
    return !nickname.empty() && nickname.size() <= room ? nickname : name;
}

std::vector<std::string> closest_names(const std::string& wanted, const std::vector<std::string>& names,
                                       const std::vector<long>& catalogues)
{
    const std::string w = upper_case(wanted);
    std::vector<std::pair<std::size_t, std::size_t>> ranked; // distance, index
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::size_t best = std::string::npos;
        for (const std::string& form : name_forms(names[i])) {
            best = std::min(best, edit_distance(w, form));
        }
        ranked.emplace_back(best, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (std::size_t k = 0; k < ranked.size() && k < 3; ++k) {
        const std::size_t i = ranked[k].second;
        closest.push_back(names[i] + " " + std::to_string(catalogues[i]));
    }
    return closest;
}
