#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

using Json = nlohmann::json;


// A JSON number as the shortest text that reads back to the same double,
// so that it converts like the same digits written as a string.
std::string number_text(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A scalar value as text; null, objects and arrays as empty (absent).
std::string value_text(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return number_text(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return "";
    }
}

OmmSet set_of(const Json& object, std::size_t index)
{
    OmmSet set;
    set.where = "object " + std::to_string(index + 1);
    if (!object.is_object()) {
        set.problem = "it is not an object of OMM keywords";
        return set;
    }
    for (const auto& [key, value] : object.items()) {
        set.fields.emplace_back(upper_case(key), without_blanks_around(value_text(value)));
    }
    return set;
}

// The line of a byte position (from 1) of the text.
int line_of(std::string_view text, std::size_t byte)
{
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The parser's reason without its own prefix and position.
std::string reason_of(const Json::parse_error& e)
{
    std::string what = e.what();
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

OmmFile read_omm_json(std::string_view text)
{
    OmmFile file;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        file.problem = "line " + std::to_string(line_of(text, e.byte)) + ": the JSON is not well formed (" +
                       reason_of(e) + ")";
        return file;
    } catch (const Json::exception& e) {
        // A number beyond a double, say: the parser gives no position.
        const std::string what = e.what();
        file.problem = "the JSON does not read (" + what.substr(what.find("] ") + 2) + ")";
        return file;
    }
    if (!document.is_array()) {
        file.sets.push_back(set_of(document, 0));
        return file;
    }
    for (std::size_t i = 0; i < document.size(); ++i) {
        file.sets.push_back(set_of(document[i], i));
    }
    return file;
}
