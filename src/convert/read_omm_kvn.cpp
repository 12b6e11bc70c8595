/*
 * Goes through KEYWORD = value lines once, from top to bottom, and gathers them into OmmSets. The
 * set being filled is always the last in file.sets, and each new keyword is checked against it to
 * see whether another message has begun. A line that does not fit the form ends the reading, drops
 * the sets gathered so far and leaves a problem with its line number.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {


bool keyword_form(std::string_view s)
{
    // The test for empty text matters because all_of is true for no characters, and "= 5" would
    // pass as a keyword.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}


// The value without the units in brackets that may follow it: "51.6 [deg]".
std::string_view without_units(std::string_view value)
{
    if (!value.empty() && value.back() == ']') {
        // The last bracket is the one that counts, so "A [B] [deg]" keeps "A [B]".
        const std::size_t open = value.rfind('[');
        if (open != std::string_view::npos) {
            return without_blanks_around(value.substr(0, open));
        }
    }
    return value;
}

bool has_keyword(const OmmSet& set, const std::string& keyword)
{
    return std::any_of(set.fields.begin(), set.fields.end(), [&](const auto& f) { return f.first == keyword; });
}

} // namespace

OmmFile read_omm_kvn(std::string_view text)
{
    OmmFile file;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = without_blanks_around(text.substr(0, end));
        // Without the npos case end + 1 would wrap to 0, nothing would be removed and the loop
        // would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t space = line.find_first_of(" \t");
        if (line.empty() || upper_case(line.substr(0, space)) == "COMMENT") {
            continue;
        }
        const std::size_t equals = line.find('=');
        // Without an equals sign this is the whole line, which the next test refuses.
        const std::string_view keyword = without_blanks_around(line.substr(0, equals));
        if (equals == std::string_view::npos || !keyword_form(keyword)) {
            const std::string block = upper_case(line);
            if (keyword_form(line) && (block.ends_with("_START") || block.ends_with("_STOP"))) {
                continue; // a block's bounds
            }
            file.problem = "line " + std::to_string(number) + ": not a KEYWORD = value line";
            file.sets.clear();
            return file;
        }
        const std::string key = upper_case(keyword);
        // An empty list is tested first, since back() needs an element.
        if (file.sets.empty() || key == "CCSDS_OMM_VERS" || has_keyword(file.sets.back(), key)) {
            OmmSet set;
            set.where = "message " + std::to_string(file.sets.size() + 1) + ", line " + std::to_string(number);
            file.sets.push_back(set);
        }
        // The split is at the first equals sign, so a value may hold others. Blanks go before the
        // units, because without_units expects the closing bracket as the last character.
        file.sets.back().fields.emplace_back(key, std::string(without_units(without_blanks_around(line.substr(equals + 1)))));
    }
    return file;
}
