#include <algorithm>
#include <cctype>
#include <string>

#include "convert/omm_sets.h"

namespace {

std::string_view trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool keyword_form(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The value without the units in brackets that may follow it: "51.6 [deg]".
std::string_view without_units(std::string_view value)
{
    if (!value.empty() && value.back() == ']') {
        const std::size_t open = value.rfind('[');
        if (open != std::string_view::npos) {
            return trimmed(value.substr(0, open));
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
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t space = line.find_first_of(" \t");
        if (line.empty() || upper(line.substr(0, space)) == "COMMENT") {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view keyword = trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || !keyword_form(keyword)) {
            const std::string block = upper(line);
            if (keyword_form(line) && (block.ends_with("_START") || block.ends_with("_STOP"))) {
                continue; // a block's bounds
            }
            file.problem = "line " + std::to_string(number) + ": not a KEYWORD = value line";
            file.sets.clear();
            return file;
        }
        const std::string key = upper(keyword);
        if (file.sets.empty() || key == "CCSDS_OMM_VERS" || has_keyword(file.sets.back(), key)) {
            OmmSet set;
            set.where = "message " + std::to_string(file.sets.size() + 1) + ", line " + std::to_string(number);
            file.sets.push_back(set);
        }
        file.sets.back().fields.emplace_back(key, std::string(without_units(trimmed(line.substr(equals + 1)))));
    }
    return file;
}
